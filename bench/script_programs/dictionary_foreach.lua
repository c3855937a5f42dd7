local d = {}
local count = 0
for i = 0, 19999 do
  if d[i * 7] == nil then count = count + 1 end
  d[i * 7] = i
end
local keys = 0
local values = 0
for pass = 0, 4 do
  for k, v in pairs(d) do
    keys = keys + k % 1000
    values = values + v
  end
end
print(count .. "," .. keys .. "," .. values)
