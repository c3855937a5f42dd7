local n = 1000
local a = {}
local seed = 777
for i = 0, n - 1 do
  seed = (seed * 1103 + 12345) % 65536
  a[i] = seed
end
for i = 1, n - 1 do
  local key = a[i]
  local j = i - 1
  while j >= 0 and a[j] > key do
    a[j + 1] = a[j]
    j = j - 1
  end
  a[j + 1] = key
end
local check = 0
for i = 0, n - 1 do
  check = (check * 31 + a[i]) % 1000003
end
print(a[0] .. "," .. a[n - 1] .. "," .. check)
