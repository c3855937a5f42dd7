local total = 0
local function addOne(x) total = total + x % 7 end
local function addTwo(x) total = total + x % 3 end
local handlers = {addOne, addTwo}
local function invoke(x) for i = 1, #handlers do handlers[i](x) end end
for i = 0, 119999 do
  invoke(i)
end
print(total)
