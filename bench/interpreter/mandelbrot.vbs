' Points of a grid that stay inside the Mandelbrot set, in Double arithmetic.
Function Mandelbrot(size, maxIter)
  Dim x, y, cr, ci, zr, zi, t, n, inside
  inside = 0
  For y = 0 To size - 1
    ci = 2.0 * y / size - 1.0
    For x = 0 To size - 1
      cr = 2.5 * x / size - 2.0
      zr = 0.0
      zi = 0.0
      n = 0
      Do While n < maxIter
        t = zr * zr - zi * zi + cr
        zi = 2.0 * zr * zi + ci
        zr = t
        If zr * zr + zi * zi > 4.0 Then Exit Do
        n = n + 1
      Loop
      If n = maxIter Then inside = inside + 1
    Next
  Next
  Mandelbrot = inside
End Function

Ext.Print Mandelbrot(300, 50)
