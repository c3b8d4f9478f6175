' The Takeuchi function: deep, plain recursion with three arguments.
Function Tak(x, y, z)
  If y < x Then
    Tak = Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
  Else
    Tak = z
  End If
End Function

Ext.Print Tak(24, 16, 8)
