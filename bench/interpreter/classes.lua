-- Method calls and property access on a script class in a tight loop.
local Counter = {}
Counter.__index = Counter

function Counter.new()
  return setmetatable({ _total = 0, hits = 0 }, Counter)
end

function Counter:total()
  return self._total
end

function Counter:add(n)
  self._total = self._total + n
end

local function methods()
  local c = Counter.new()
  c.hits = 0
  for i = 1, 1000000 do
    c:add(i % 10)
    c.hits = c.hits + 1
    if c:total() > 100000 then c:add(-100000) end
  end
  return c:total() + c.hits
end

print(methods())
