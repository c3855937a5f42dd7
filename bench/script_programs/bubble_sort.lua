local n = 700
local a = {}
local seed = 12345
for i = 0, n - 1 do
  seed = (seed * 1103 + 12345) % 65536
  a[i] = seed
end
for i = 0, n - 2 do
  for j = 0, n - 2 - i do
    if a[j] > a[j + 1] then
      local t = a[j]
      a[j] = a[j + 1]
      a[j + 1] = t
    end
  end
end
local check = 0
for i = 0, n - 1 do
  check = (check * 31 + a[i]) % 1000003
end
print(a[0] .. "," .. a[n - 1] .. "," .. check)
