--[[snippet ping
function OnStateFlagChanged(name)
  SetStateFlag('ping', not GetStateFlag('ping'))
  SetStateValue('count', GetStateValue('count') .. 'x')
  CallSnippetFunction('pong', 'Pong', name)
end
]]
--[[snippet pong
function Pong(name) AddCallbackSnippet('ping') SetStateFlag(name .. '!', true) end
function OnStateFlagChanged(name) CallSnippetFunction('ping', 'OnStateFlagChanged', name) end
]]
