' Nested loops over a two-dimensional array of 300 x 300.
Function Matrix()
  Dim m(299, 299), i, j, pass, total
  For i = 0 To 299
    For j = 0 To 299
      m(i, j) = (i * j) Mod 10
    Next
  Next
  total = 0
  For pass = 1 To 10
    For i = 0 To 299
      For j = 0 To 299
        total = total + m(i, j)
        m(i, j) = (m(i, j) + pass) Mod 10
      Next
    Next
  Next
  Matrix = total
End Function

Ext.Print Matrix()
