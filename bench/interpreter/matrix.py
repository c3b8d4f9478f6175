# Nested loops over a two-dimensional array of 300 x 300.
def matrix():
    m = [[0] * 300 for _ in range(300)]
    for i in range(300):
        for j in range(300):
            m[i][j] = (i * j) % 10
    total = 0
    for p in range(1, 11):
        for i in range(300):
            for j in range(300):
                total = total + m[i][j]
                m[i][j] = (m[i][j] + p) % 10
    return total


print(matrix())
