local xs = {}
for i = 0, 49999 do
  xs[#xs + 1] = i % 100
end
local sum = 0
for pass = 0, 5 do
  for _, x in ipairs(xs) do
    sum = sum + x
  end
end
print(#xs .. "," .. sum)
