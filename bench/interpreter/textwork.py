# String work on a text of about 1.4 MB: upper, replace, split, join, find, slices.
def text_work():
    text = "the quick brown fox jumps over the lazy dog "
    while len(text) < 1000000:
        text = text + text
    upper = text.upper()
    replaced = upper.replace("FOX", "CAT")
    parts = replaced.split(" ")
    joined = "-".join(parts)
    found = 0
    pos = joined.find("CAT")
    while pos >= 0:
        found = found + 1
        pos = joined.find("CAT", pos + 3)
    dashes = 0
    for i in range(0, len(joined), 7):
        if joined[i:i + 1] == "-":
            dashes = dashes + 1
    return len(joined) + len(parts) + found + dashes


print(text_work())
