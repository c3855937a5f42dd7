local counts = {}
local distinct = 0
for i = 0, 29999 do
  local key = "k" .. i % 200
  if counts[key] ~= nil then
    counts[key] = counts[key] + 1
  else
    counts[key] = 1
    distinct = distinct + 1
  end
end
local found = 0
for i = 0, 29999 do
  local n = counts["k" .. i % 300]
  if n ~= nil then
    found = found + n
  end
end
print(distinct .. "," .. found)
