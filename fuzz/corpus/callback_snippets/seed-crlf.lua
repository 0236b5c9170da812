--[[snippet watch
calls = 0
function OnStateFlagChanged(name, other)
  calls = calls + 1
  Trace(name)
end
]]
