local s, total = "", 0
for i = 1, 200000 do
  local k = i % 10 + 1
  local t = string.sub("abcdefghij", k, k + 2) .. tostring(i % 97)
  s = s .. t .. " "
  if #s > 4000 then
    total = total + #s
    s = string.sub(s, 2001, 6000)
  end
end
return tostring(total + #s)
