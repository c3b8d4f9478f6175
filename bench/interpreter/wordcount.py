# Counting the words of a 200,000-word text with split and a dict.
def word_count(n):
    names = ["alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel",
             "india", "juliet", "kilo", "lima", "mike", "november", "oscar", "papa"]
    parts = []
    seed = 7
    for _ in range(n):
        seed = (seed * 1309 + 13849) % 65536
        parts.append(names[seed % 16] + str(seed // 16 % 50))
    text = " ".join(parts)

    counts = {}
    for w in text.split(" "):
        if w in counts:
            counts[w] += 1
        else:
            counts[w] = 1
    best = 0
    for w in counts:
        if counts[w] > best:
            best = counts[w]
    return f"{len(counts)} {best}"


print(word_count(200000))
