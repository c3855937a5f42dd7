local n = 20000
local a = {}
for i = 0, n - 1 do
  a[i] = i * 3 % 1000
end
local total = 0
for pass = 0, 9 do
  for i = 1, n - 1 do
    a[i] = (a[i - 1] + a[i]) % 1000
    total = total + a[i]
  end
end
print(total)
