local acc = 0.0
local best = 0
for i = 1, 59999 do
  local r = math.sqrt(i)
  acc = acc + math.floor(r) + math.abs(-0.5)
  best = math.max(best, math.abs(i % 1000 - 500))
end
local whole = math.floor(acc)
print(whole .. "," .. best)
