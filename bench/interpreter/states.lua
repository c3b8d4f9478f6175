-- A state machine (an if/elseif chain) driven by a counter.
local function machine()
  local state = 0
  local accepted = 0
  for i = 1, 1000000 do
    if state == 0 then
      if i % 3 == 0 then state = 1 else state = 2 end
    elseif state == 1 then
      accepted = accepted + 1
      state = 3
    elseif state == 2 or state == 4 then
      state = 3
    elseif state == 3 then
      if i % 5 == 0 then state = 4 else state = 0 end
    else
      state = 0
    end
  end
  return accepted * 10 + state
end

print(machine())
