local sum = 0
for i = 0, 599 do
  for j = 0, 599 do
    sum = sum + (i * j) % 7
  end
end
print(sum)
