-- String work on a text of about 1.4 MB: upper, gsub, split, concat, find, sub.
local function split(s, sep)
  local parts, start = {}, 1
  while true do
    local at = string.find(s, sep, start, true)
    if not at then
      parts[#parts + 1] = string.sub(s, start)
      return parts
    end
    parts[#parts + 1] = string.sub(s, start, at - 1)
    start = at + #sep
  end
end

local function text_work()
  local text = "the quick brown fox jumps over the lazy dog "
  while #text < 1000000 do
    text = text .. text
  end
  local upper = string.upper(text)
  local replaced = string.gsub(upper, "FOX", "CAT")
  local parts = split(replaced, " ")
  local joined = table.concat(parts, "-")
  local found = 0
  local pos = string.find(joined, "CAT", 1, true)
  while pos do
    found = found + 1
    pos = string.find(joined, "CAT", pos + 3, true)
  end
  local dashes = 0
  for i = 1, #joined, 7 do
    if string.sub(joined, i, i) == "-" then dashes = dashes + 1 end
  end
  return #joined + #parts + found + dashes
end

print(text_work())
