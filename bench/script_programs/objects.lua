local Point = {}
Point.__index = Point
function Point.new(px, py) return setmetatable({x = px, y = py}, Point) end
function Point:dot(other) return self.x * other.x + self.y * other.y end
local sum = 0
local origin = Point.new(1, 2)
for i = 0, 59999 do
  local p = Point.new(i % 10, i % 7)
  sum = sum + p:dot(origin)
end
print(sum)
