-- Counting the words of a 200,000-word text with gmatch and a table.
local function word_count(n)
  local names = { "alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
                  "india", "juliet", "kilo", "lima", "mike", "november", "oscar", "papa" }
  local parts = {}
  local seed = 7
  for i = 1, n do
    seed = (seed * 1309 + 13849) % 65536
    parts[i] = names[seed % 16 + 1] .. (seed // 16 % 50)
  end
  local text = table.concat(parts, " ")

  local counts, distinct = {}, 0
  for w in text:gmatch("[^ ]+") do
    if counts[w] then
      counts[w] = counts[w] + 1
    else
      counts[w] = 1
      distinct = distinct + 1
    end
  end
  local best = 0
  for _, c in pairs(counts) do
    if c > best then best = c end
  end
  return distinct .. " " .. best
end

print(word_count(200000))
