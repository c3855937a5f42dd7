local function check(i)
  if i % 10 == 0 then
    error("bad " .. i)
  end
  return i % 5
end
local sum = 0
local failed = 0
for i = 0, 19999 do
  local ok, r = pcall(check, i)
  if ok then
    sum = sum + r
  else
    failed = failed + 1
  end
end
print(sum .. "," .. failed)
