local a = {balance = 0, deposits = 0, limit = 1000}
for i = 0, 299999 do
  a.balance = a.balance + i % 13
  a.deposits = a.deposits + 1
  if a.balance > a.limit then
    a.balance = a.balance - a.limit
  end
end
print(a.balance .. "," .. a.deposits)
