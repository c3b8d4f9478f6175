-- Nested loops over a two-dimensional array of 300 x 300.
local function matrix()
  local m = {}
  for i = 0, 299 do
    local row = {}
    for j = 0, 299 do
      row[j] = (i * j) % 10
    end
    m[i] = row
  end
  local total = 0
  for pass = 1, 10 do
    for i = 0, 299 do
      for j = 0, 299 do
        total = total + m[i][j]
        m[i][j] = (m[i][j] + pass) % 10
      end
    end
  end
  return total
end

print(matrix())
