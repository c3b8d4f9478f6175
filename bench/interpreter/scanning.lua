-- Scanning a text character by character with string.byte, and for words with string.find.
local function scan(repeats)
  local sentence = "In 1969, 3 astronauts flew 384400 km to the Moon and back again. "
  local text = string.rep(sentence, repeats)
  local letters, digits, spaces = 0, 0, 0
  for i = 1, #text do
    local c = string.byte(text, i)
    if (c >= 65 and c <= 90) or (c >= 97 and c <= 122) then
      letters = letters + 1
    elseif c >= 48 and c <= 57 then
      digits = digits + 1
    elseif c == 32 then
      spaces = spaces + 1
    end
  end
  local found = 0
  local pos = string.find(text, "Moon", 1, true)
  while pos do
    found = found + 1
    pos = string.find(text, "Moon", pos + 1, true)
  end
  return letters .. " " .. digits .. " " .. spaces .. " " .. found
end

print(scan(20000))
