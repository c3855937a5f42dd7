local function depth(n)
  if n == 0 then
    return 0
  end
  return depth(n - 1) + 1
end
local total = 0
for i = 0, 27 do
  total = total + depth(5000)
end
print(total)
