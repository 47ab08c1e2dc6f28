local s, total = "", 0
for i = 1, 100000 do
  local t = "item" .. tostring(i) .. ";rest"
  local p = string.find(t, ";", 1, true)
  s = s .. string.sub(t, 1, p - 1) .. ","
  if #s > 1000 then
    total = total + #s
    s = string.sub(s, 501, 1500)
  end
end
return total .. " " .. #s
