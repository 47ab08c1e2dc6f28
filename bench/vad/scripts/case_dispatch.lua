local a, b, c, d = 0, 0, 0, 0
for i = 1, 300000 do
  local k = i % 7
  if k == 0 then a = a + 1
  elseif k == 1 or k == 2 then b = b + 2
  elseif k >= 3 and k <= 5 then c = c + 3
  else d = d + 4 end
end
return a .. " " .. b .. " " .. c .. " " .. d
