# Scanning a text character by character with ord, and for words with find.
def scan(repeats):
    sentence = "In 1969, 3 astronauts flew 384400 km to the Moon and back again. "
    text = sentence * repeats
    letters = 0
    digits = 0
    spaces = 0
    for i in range(len(text)):
        c = ord(text[i])
        if 65 <= c <= 90 or 97 <= c <= 122:
            letters += 1
        elif 48 <= c <= 57:
            digits += 1
        elif c == 32:
            spaces += 1
    found = 0
    pos = text.find("Moon")
    while pos >= 0:
        found += 1
        pos = text.find("Moon", pos + 1)
    return f"{letters} {digits} {spaces} {found}"


print(scan(20000))
