-- Host-object calls in a loop: slots of a shared store behind an item object
-- whose value is a property, as the engine's Vars(n).Value.
local function make_vars(count)
  local values, items = {}, {}
  local item_meta = {
    __index = function(item, key)
      if key == "value" then return values[item.index] end
      error("no member " .. key)
    end,
    __newindex = function(item, key, v)
      if key == "value" then values[item.index] = v else error("no member " .. key) end
    end,
  }
  return function(n)
    if n < 1 or n > count then error("subscript out of range") end
    local item = items[n]
    if not item then
      item = setmetatable({ index = n }, item_meta)
      items[n] = item
    end
    return item
  end
end

local function vars_loop(Vars)
  for n = 1, 10 do
    Vars(n).value = 0
  end
  for i = 1, 300000 do
    local n = i % 10 + 1
    Vars(n).value = Vars(n).value + i % 7
  end
  local total = 0
  for n = 1, 10 do
    total = total + Vars(n).value
  end
  return total
end

print(vars_loop(make_vars(2000)))
