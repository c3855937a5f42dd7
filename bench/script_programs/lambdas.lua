local seen = 0
local count = function(x) seen = seen + x % 10 end
for i = 0, 49999 do
  count(i)
end
for i = 0, 4999 do
  local k = i % 4
  local once = function(x) seen = seen + x * k end
  once(1)
end
print(seen)
