# Points of a grid that stay inside the Mandelbrot set, in float arithmetic.
def mandelbrot(size, max_iter):
    inside = 0
    for y in range(size):
        ci = 2.0 * y / size - 1.0
        for x in range(size):
            cr = 2.5 * x / size - 2.0
            zr = 0.0
            zi = 0.0
            n = 0
            while n < max_iter:
                t = zr * zr - zi * zi + cr
                zi = 2.0 * zr * zi + ci
                zr = t
                if zr * zr + zi * zi > 4.0:
                    break
                n += 1
            if n == max_iter:
                inside += 1
    return inside


print(mandelbrot(300, 50))
