local C = {} C.__index = C
function C.new() return setmetatable({n = 0}, C) end
function C:inc() self.n = self.n + 1 end
local c = C.new()
for i = 1, 200000 do c:inc() end
print(c.n)
