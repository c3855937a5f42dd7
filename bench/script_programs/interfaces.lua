local Square = {} Square.__index = Square
function Square.new(s) return setmetatable({side = s}, Square) end
function Square:area() return self.side * self.side end
function Square:sides() return 4 end
local Rect = {} Rect.__index = Rect
function Rect.new(a, b) return setmetatable({w = a, h = b}, Rect) end
function Rect:area() return self.w * self.h end
function Rect:sides() return 4 end
local Tri = {} Tri.__index = Tri
function Tri.new(x, y) return setmetatable({b = x, h = y}, Tri) end
function Tri:area() return self.b * self.h // 2 end
function Tri:sides() return 3 end
local shapes = {}
for i = 0, 29 do
  if i % 3 == 0 then
    shapes[#shapes + 1] = Square.new(i)
  elseif i % 3 == 1 then
    shapes[#shapes + 1] = Rect.new(i, 2)
  else
    shapes[#shapes + 1] = Tri.new(i, 3)
  end
end
local total = 0
for pass = 0, 1999 do
  for i = 1, #shapes do
    local s = shapes[i]
    total = total + s:area() % 100 + s:sides()
  end
end
print(total)
