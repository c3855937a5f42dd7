local s = ""
for i = 0, 7999 do s = s .. i end
print(#s)
