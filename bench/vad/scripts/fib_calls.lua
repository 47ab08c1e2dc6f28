-- The same walk as fib_calls.p2s: the call tree of fib(27) with the stack
-- of pending arguments kept as bits.
local stack, calls, r = 1 << 27, 0, 0
while stack ~= 0 do
  local top = stack & -stack
  stack = stack ~ top
  calls = calls + 1
  if top < 4 then
    r = r + (top >> 1)
  else
    stack = stack | (top >> 1) | (top >> 2)
  end
end
return r .. " " .. calls
