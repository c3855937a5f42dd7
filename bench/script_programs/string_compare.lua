local equal = 0
local length = 0
local previous = ""
for i = 0, 39999 do
  local word = "w" .. i % 50
  if word == previous then
    equal = equal + 1
  elseif word == "w7" or word ~= "w8" then
    length = length + #word
  end
  previous = "w" .. (i * 3 + 1) % 50
end
print(equal .. "," .. length)
