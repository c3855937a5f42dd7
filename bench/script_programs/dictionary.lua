local d = {}
for i = 0, 199999 do d[i] = i % 1000 end
local sum = 0
for i = 0, 199999 do sum = sum + d[i] end
print(sum)
