-- Lua's compiler walks a list of jumps for every 'and' of one expression: a chain of 200,000
-- held the compiler for minutes, in loadstring and as the level's own text.
local f, message = loadstring('return x' .. string.rep(' and x', 200000))
Trace(tostring(message))
