local Counter = {}
Counter.__index = Counter
function Counter.new() return setmetatable({n = 0}, Counter) end
function Counter:inc() self.n = self.n + 1 end
function Counter:add(k) self.n = self.n + k return self.n end
function Counter:get() return self.n end
local function twice(x) return x + x end
local function mix(a, b) return twice(a) - b end
local c = Counter.new()
local total = 0
for i = 0, 59999 do
  c:inc()
  total = total + mix(i % 100, 3) + c:add(1) % 5
end
print(total .. "," .. c:get())
