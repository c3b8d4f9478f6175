# Method calls and property access on a script class in a tight loop.
class Counter:
    def __init__(self):
        self._total = 0
        self.hits = 0

    @property
    def total(self):
        return self._total

    def add(self, n):
        self._total = self._total + n


def methods():
    c = Counter()
    c.hits = 0
    for i in range(1, 1000001):
        c.add(i % 10)
        c.hits = c.hits + 1
        if c.total > 100000:
            c.add(-100000)
    return c.total + c.hits


print(methods())
