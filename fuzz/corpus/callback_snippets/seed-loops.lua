--[[snippet counter
local seen = {}
function OnStateFlagChanged(name)
  seen[#seen + 1] = name
  for i = 1, 3 do seen[#seen + 1] = string.rep(name, i) end
  table.sort(seen)
  Trace(table.concat(seen, ' '):gsub('%a+', '<%0>'))
end
]]
