-- Single library calls that ran for minutes without a check of the limits: a replacement of
-- many %0, a balance scan, a long bracket class under a repetition, a sort of references to
-- one long string and an empty string repeated; each now counts its work.
local r = string.rep('%0', 100000)
pcall(string.gsub, string.rep('a', 1000), '', r)
pcall(string.find, string.rep('(', 100000), '%b()')
pcall(string.find, string.rep('b', 100), '[' .. string.rep('a', 100000) .. 'b]*x')
local big, t = string.rep('x', 100000), {}
for i = 1, 2000 do t[i] = big end
table.sort(t)
string.rep('', 1e9)
