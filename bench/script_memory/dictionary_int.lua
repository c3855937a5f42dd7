local d = {}
local count = 0
for i = 0, 999999 do d[i * 7 + 3] = i count = count + 1 end
print(count)
