local h, s = 1 / 1000000, 0.0
for i = 0, 999999 do
  local x = (0.5 + i) * h
  s = s + 4 / (x * x + 1)
end
return tostring(math.tointeger(math.floor(s * h * 1000000000)))
