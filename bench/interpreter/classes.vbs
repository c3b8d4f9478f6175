' Method calls and property access on a script class in a tight loop.
Class Counter
  Private total_
  Public Hits

  Public Property Get Total()
    Total = total_
  End Property

  Public Sub Add(n)
    total_ = total_ + n
  End Sub
End Class

Function Methods()
  Dim c, i
  Set c = New Counter
  c.Hits = 0
  For i = 1 To 1000000
    c.Add i Mod 10
    c.Hits = c.Hits + 1
    If c.Total > 100000 Then c.Add -100000
  Next
  Methods = c.Total + c.Hits
End Function

Ext.Print Methods()
