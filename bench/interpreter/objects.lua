-- 100,000 small objects linked into a chain, walked ten times reading fields.
local Node = {}
Node.__index = Node

function Node.new()
  return setmetatable({ value = 0, next_node = nil }, Node)
end

local function walk_chain(count, passes)
  local head = nil
  for i = 1, count do
    local node = Node.new()
    node.value = i % 7
    node.next_node = head
    head = node
  end
  local total = 0
  for _ = 1, passes do
    local node = head
    while node ~= nil do
      total = total + node.value
      node = node.next_node
    end
  end
  return total
end

print(walk_chain(100000, 10))
