' Array elements passed to by-reference parameters: the procedure changes the element.
Sub Swap(x, y) : Dim t : t = x : x = y : y = t : End Sub
b = Array(1, 2, 3)
Swap b(0), b(2)
Ext.Print Join(b, ",")
c = b
Swap c(0), c(1)
Ext.Print Join(b, ",") & " " & Join(c, ",")
Function Twice(x) : x = x * 2 : Twice = x : End Function
Ext.Print Twice(b(1)) + Twice(b(1)) & " " & b(1)
Sub Keep(ByVal x) : x = 0 : End Sub
Keep b(0)
Dim grid(1, 1) : grid(1, 0) = 5
Swap grid(1, 0), grid(0, 1)
Ext.Print b(0) & " " & grid(0, 1) & " [" & grid(1, 0) & "]"
Set d = CreateObject("Scripting.Dictionary")
d.Add b(0), "key from an element"
Ext.Print d(3)
' The procedure replaces the array while it holds one of its elements: no crash.
Dim a(3)
Sub Grow(x)
  ReDim a(100)
  x = 42
  Erase a
  x = x + 1
End Sub
Grow a(0)
Ext.Print "survived " & UBound(a)
