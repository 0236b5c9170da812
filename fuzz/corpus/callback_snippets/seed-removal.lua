SetStateFlag('a')
--[[snippet one
function OnStateFlagChanged(n) RemoveCallbackSnippet('one') SetStateFlag('x', not GetStateFlag('x')) end
]]
--[[snippet two
function OnGameTimeChanged() end
CallSnippetFunction('one', 'OnStateFlagChanged', 1, 2)
]]
--[[snippet broken
function ( end
]]
