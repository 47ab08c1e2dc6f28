local n = 0
for i = 1, 100000 do
  local p = string.find(string.sub(tostring(i * 3), 2, 4), "9", 1, true) or 0
  n = n + #(string.sub(tostring(i), 1, #tostring(i * 2) - 1)) + p
end
return tostring(n)
