# Host-object calls in a loop: slots of a shared store behind an item object
# whose value is a property, as the engine's Vars(n).Value.
class Store:
    def __init__(self, count):
        self.values = [None] * (count + 1)


class Item:
    __slots__ = ("store", "index")

    def __init__(self, store, index):
        self.store = store
        self.index = index

    @property
    def value(self):
        return self.store.values[self.index]

    @value.setter
    def value(self, v):
        self.store.values[self.index] = v


class Vars:
    def __init__(self, store):
        self.store = store
        self.items = [None] * (len(store.values))

    def __call__(self, n):
        if n < 1 or n >= len(self.items):
            raise IndexError(n)
        item = self.items[n]
        if item is None:
            item = self.items[n] = Item(self.store, n)
        return item


def vars_loop(Vars):
    for n in range(1, 11):
        Vars(n).value = 0
    for i in range(1, 300001):
        n = i % 10 + 1
        Vars(n).value = Vars(n).value + i % 7
    total = 0
    for n in range(1, 11):
        total = total + Vars(n).value
    return total


print(vars_loop(Vars(Store(2000))))
