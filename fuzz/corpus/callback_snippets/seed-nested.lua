--[[snippet nested
local s = [[ inner ]] function OnStateFlagChanged() SetStateValue('v', s) end
]]
--[[snippet	last