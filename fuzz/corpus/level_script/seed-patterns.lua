local text = 'key = value, other = 42 (nested (brackets)) end'
local k, v = text:match('(%w+)%s*=%s*(%w+)')
for a, b in text:gmatch('(%a+)%s*=%s*(%w+)') do SetStateValue(a, b) end
local replaced, count = text:gsub('%f[%a]%a+', function(w) return w:upper() end)
SetStateValue('count', tostring(count) .. text:find('%b()') .. tostring(text:find('(', 1, true)))
print(k, v, replaced, string.rep('ab', 3, ''))
