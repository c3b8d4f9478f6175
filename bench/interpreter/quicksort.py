# Recursive quicksort of 100,000 pseudo-random numbers.
def quick_sort(a, lo, hi):
    i = lo
    j = hi
    p = a[(lo + hi) // 2]
    while i <= j:
        while a[i] < p:
            i += 1
        while a[j] > p:
            j -= 1
        if i <= j:
            a[i], a[j] = a[j], a[i]
            i += 1
            j -= 1
    if lo < j:
        quick_sort(a, lo, j)
    if i < hi:
        quick_sort(a, i, hi)


def sort_test(n):
    a = [0] * n
    seed = 42
    for i in range(n):
        seed = (seed * 1309 + 13849) % 65536
        a[i] = seed
    quick_sort(a, 0, n - 1)
    check = 0
    for i in range(0, n, 1000):
        check += a[i]
    for i in range(1, n):
        if a[i - 1] > a[i]:
            check = -1
    return check


print(sort_test(100000))
