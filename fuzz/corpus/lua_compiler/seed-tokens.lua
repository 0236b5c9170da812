--[==[ long ]==] local s = "q\"uo\
te" .. [[x]] .. 0x1F .. 1e-5 .. .5E+2 -- end
return s
