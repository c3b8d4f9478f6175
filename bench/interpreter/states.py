# A state machine (an if/elif chain) driven by a counter.
def machine():
    state = 0
    accepted = 0
    for i in range(1, 1000001):
        if state == 0:
            state = 1 if i % 3 == 0 else 2
        elif state == 1:
            accepted = accepted + 1
            state = 3
        elif state == 2 or state == 4:
            state = 3
        elif state == 3:
            state = 4 if i % 5 == 0 else 0
        else:
            state = 0
    return accepted * 10 + state


print(machine())
