' For and For Each headers that raise under On Error Resume Next: no crash, no endless loop.
On Error Resume Next
For Each v In 42 : Ext.Print "body over 42" : Next
Ext.Print "after 42: " & Err.Number
Err.Clear
For Each v In Empty
  Ext.Print "body over Empty"
Next
Ext.Print "after Empty: " & Err.Number
Err.Clear
For Each v In Array(1, 1 / 0)
  Ext.Print "body once after a raising group"
Next
Ext.Print "after a raising group: " & Err.Number
Err.Clear
x = 7
For x = 1 To 5 Step 1 / 0 : Ext.Print "body with x = " & x : Next
Ext.Print "after Step 1/0: " & Err.Number & ", x = " & x
Err.Clear
For z = 1 To UBound(Empty)
  Ext.Print "body with z = [" & z & "]"
Next
Ext.Print "after UBound(Empty): " & Err.Number
Err.Clear
For i = 1 / 0 To 3 : Next
Ext.Print "after a raising start: " & Err.Number
Err.Clear
For i = 1 To 2
  For Each v In Array("a", "b") : Ext.Print i & v : Next
Next
Select Case 1 / 0
  Case 1 : Ext.Print "case 1"
  Case Else : Ext.Print "case else"
End Select
Ext.Print "after Select: " & Err.Number
On Error GoTo 0
For Each v In 42 : Next
