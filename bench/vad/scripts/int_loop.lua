local s, c = 0, 0
for i = 1, 1000000 do
  s = s + i * 2 - 1
  if s % 3 == 0 then c = c + 1 end
end
return s .. " " .. c
