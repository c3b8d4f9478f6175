' Host-object calls in a loop: the engine's shared variables, read and written.
Function VarsLoop()
  Dim i, n, total
  For n = 1 To 10
    Vars(n).Value = 0
  Next
  For i = 1 To 300000
    n = i Mod 10 + 1
    Vars(n).Value = Vars(n).Value + i Mod 7
  Next
  total = 0
  For n = 1 To 10
    total = total + Vars(n).Value
  Next
  VarsLoop = total
End Function

Ext.Print VarsLoop()
