# 100,000 small objects linked into a chain, walked ten times reading fields.
class Node:
    def __init__(self):
        self.value = 0
        self.next_node = None


def walk_chain(count, passes):
    head = None
    for i in range(1, count + 1):
        node = Node()
        node.value = i % 7
        node.next_node = head
        head = node
    total = 0
    for _ in range(passes):
        node = head
        while node is not None:
            total += node.value
            node = node.next_node
    return total


print(walk_chain(100000, 10))
