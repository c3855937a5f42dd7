local total = 0
local outer = 0
repeat
  local k = outer
  repeat
    total = total + k % 16
    k = k + 7
  until not (k < 2000)
  outer = outer + 1
until not (outer < 2000)
print(total)
