--[[snippet one
function OnStateFlagChanged(n) RemoveCallbackSnippet('one') SetStateValue('v', n) Trace(n) end
]]
--[[snippet two
function OnGameTimeChanged() end
function OnStateFlagChanged(a, b) RemoveCallbackSnippet('two') RemoveCallbackSnippet('one') end
]]
--[[snippet broken
function ( end
]]
