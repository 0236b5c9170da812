local n = 0
for i = 1, 10 do n = n + i end
while n > 0 do n = n - 7 end
repeat n = n + 1 until n > 3
local function fib(k) if k < 2 then return k end return fib(k - 1) + fib(k - 2) end
local co = coroutine.wrap(function(a) for i = 1, 3 do a = coroutine.yield(a + i) end end)
co(1) co(2)
local words = {}
for w in string.gmatch('one two three', '%a+') do words[#words + 1] = w:upper() end
Trace(table.concat(words, ',') .. fib(10) .. string.format('%5.1f', n))
SetStateValue('sum', tostring(n))
WaitTime(0.1)
