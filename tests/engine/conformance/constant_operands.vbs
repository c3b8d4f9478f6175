' Operations whose right operand is a constant give what the general forms give,
' on every kind of left operand, including the edges of Integer and Long.
Const LIMIT = 30
Function Show(v)
  Show = TypeName(v) & ":" & v
End Function
Dim values, v, line
values = Array(CInt(7), CInt(-7), 32767, -32768, CLng(100000), 2147483647, -2147483647 - 1, 2.5, "12", "abc", _
               True, Empty, CCur(3.5), CByte(200))
For Each v In values
  line = Show(v) & " ->"
  On Error Resume Next
  Err.Clear : line = line & " +1=" & Show(v + 1) : If Err.Number <> 0 Then line = line & " +1=err" & Err.Number
  Err.Clear : line = line & " -1=" & Show(v - 1) : If Err.Number <> 0 Then line = line & " -1=err" & Err.Number
  Err.Clear : line = line & " *3=" & Show(v * 3) : If Err.Number <> 0 Then line = line & " *3=err" & Err.Number
  Err.Clear : line = line & " \-1=" & Show(v \ -1) : If Err.Number <> 0 Then line = line & " \-1=err" & Err.Number
  Err.Clear : line = line & " mod-1=" & Show(v Mod -1) : If Err.Number <> 0 Then line = line & " mod-1=err" & Err.Number
  Err.Clear : line = line & " mod7=" & Show(v Mod 7) : If Err.Number <> 0 Then line = line & " mod7=err" & Err.Number
  Err.Clear : line = line & " \0=" & Show(v \ 0) : If Err.Number <> 0 Then line = line & " \0=err" & Err.Number
  Err.Clear : line = line & " =12:" & (v = 12) : If Err.Number <> 0 Then line = line & " =12:err" & Err.Number
  Err.Clear : line = line & " <>""12"":" & (v <> "12") : If Err.Number <> 0 Then line = line & " <>""12"":err" & Err.Number
  Err.Clear : line = line & " <LIMIT:" & (v < LIMIT) : If Err.Number <> 0 Then line = line & " <LIMIT:err" & Err.Number
  Err.Clear : line = line & " >=-1:" & (v >= -1) : If Err.Number <> 0 Then line = line & " >=-1:err" & Err.Number
  On Error GoTo 0
  Ext.Print line
Next
Ext.Print Show(Null + 1) & " " & Show(Null Mod 2) & " " & Show(Null = 1)

' The arithmetic again on a parameter, which reads its left operand in place:
' passed by reference (the slot refers to v) and by value (a plain local).
Function Arithmetic(x)
  Dim line
  On Error Resume Next
  Err.Clear : line = line & " +1=" & Show(x + 1) : If Err.Number <> 0 Then line = line & " +1=err" & Err.Number
  Err.Clear : line = line & " -1=" & Show(x - 1) : If Err.Number <> 0 Then line = line & " -1=err" & Err.Number
  Err.Clear : line = line & " *3=" & Show(x * 3) : If Err.Number <> 0 Then line = line & " *3=err" & Err.Number
  Err.Clear : line = line & " \-1=" & Show(x \ -1) : If Err.Number <> 0 Then line = line & " \-1=err" & Err.Number
  Err.Clear : line = line & " mod7=" & Show(x Mod 7) : If Err.Number <> 0 Then line = line & " mod7=err" & Err.Number
  Err.Clear : line = line & " \0=" & Show(x \ 0) : If Err.Number <> 0 Then line = line & " \0=err" & Err.Number
  Arithmetic = line
End Function
For Each v In values
  Ext.Print Show(v) & " ->" & Arithmetic(v) & " | by value:" & Arithmetic((v))
Next
Ext.Print Show(Arithmetic(Null))

' Comparisons with a constant that decide an If, on a parameter (read in place);
' Null decides neither way, so both Else branches run.
Function Decisions(x)
  Dim line
  On Error Resume Next
  Err.Clear : If x = 12 Then line = line & " =12" Else line = line & " not=12"
  If Err.Number <> 0 Then line = line & " =12:err" & Err.Number
  Err.Clear : If x <> "12" Then line = line & " <>""12""" Else line = line & " not<>""12"""
  If Err.Number <> 0 Then line = line & " <>""12"":err" & Err.Number
  Err.Clear : If Not (x < LIMIT) Then line = line & " not<LIMIT" Else line = line & " <LIMIT"
  If Err.Number <> 0 Then line = line & " <LIMIT:err" & Err.Number
  Err.Clear : If x >= -1 Then line = line & " >=-1" Else line = line & " not>=-1"
  If Err.Number <> 0 Then line = line & " >=-1:err" & Err.Number
  Err.Clear : If x > 7 Then line = line & " >7" Else line = line & " not>7"
  If Err.Number <> 0 Then line = line & " >7:err" & Err.Number
  Err.Clear : If x <= 7 Then line = line & " <=7" Else line = line & " not<=7"
  If Err.Number <> 0 Then line = line & " <=7:err" & Err.Number
  Decisions = line
End Function
For Each v In values
  Ext.Print Show(v) & " ->" & Decisions(v) & " | by value:" & Decisions((v))
Next
Ext.Print "Null ->" & Decisions(Null)

' Arithmetic whose right operand is a local, alone and in chains with constants.
Function Mixed(x, y)
  Dim line
  On Error Resume Next
  Err.Clear : line = line & " x+y=" & Show(x + y) : If Err.Number <> 0 Then line = line & " x+y=err" & Err.Number
  Err.Clear : line = line & " (x*y)mod4=" & Show((x * y) Mod 4) : If Err.Number <> 0 Then line = line & " (x*y)mod4=err" & Err.Number
  Err.Clear : line = line & " x-y-1=" & Show(x - y - 1) : If Err.Number <> 0 Then line = line & " x-y-1=err" & Err.Number
  Err.Clear : line = line & " 100\y=" & Show(100 \ y) : If Err.Number <> 0 Then line = line & " 100\y=err" & Err.Number
  Err.Clear : line = line & " x mod y+1=" & Show(x Mod y + 1) : If Err.Number <> 0 Then line = line & " x mod y+1=err" & Err.Number
  Mixed = line
End Function
Ext.Print "7, 3:" & Mixed(7, 3)
Ext.Print "32767, 2:" & Mixed(32767, 2)
Ext.Print "12 as text, 0:" & Mixed("12", 0)
Ext.Print "2.5, Empty:" & Mixed(2.5, Empty)
Ext.Print "5, Null:" & Mixed(5, Null)
Ext.Print "5, abc:" & Mixed(5, "abc")

' Select Case tests with constants: values, Is and ranges.
Function Classify(x)
  Select Case x
    Case "zero", 0 : Classify = "nothing"
    Case Is < 0 : Classify = "negative"
    Case 1 To 9 : Classify = "digit"
    Case "10" : Classify = "ten as text"
    Case Else : Classify = "other"
  End Select
End Function
Ext.Print Classify(0) & " " & Classify("zero") & " " & Classify(-3) & " " & Classify(5) & " " & Classify(10) & " " & _
          Classify("10") & " " & Classify(2.5) & " " & Classify(99)

' Arrays of two and of nine dimensions, read and written in loops.
Dim grid(3, 4), deep(1, 1, 1, 1, 1, 1, 1, 1, 1), i, j, total
For i = 0 To 3
  For j = 0 To 4
    grid(i, j) = i * 10 + j
  Next
Next
total = 0
For i = 0 To 3
  For j = 0 To 4
    total = total + grid(i, j)
  Next
Next
deep(1, 0, 1, 0, 1, 0, 1, 0, 1) = "corner"
Ext.Print total & " " & grid(3, 4) & " " & deep(1, 0, 1, 0, 1, 0, 1, 0, 1) & " " & UBound(deep, 9)
On Error Resume Next
v = grid(4, 0) : Ext.Print "outside: " & Err.Number : Err.Clear
v = grid(1) : Ext.Print "too few indices: " & Err.Number : Err.Clear
v = grid(1, "x") : Ext.Print "index that is no number: " & Err.Number : Err.Clear
v = deep(1, 0, 1, 0, 1, 0, 1, 0, 2) : Ext.Print "ninth index outside: " & Err.Number : Err.Clear
On Error GoTo 0

' Deep recursion grows the stack and gives it back; the result is the same on every run.
Function Depth(n)
  If n = 0 Then Depth = 0 Else Depth = Depth(n - 1) + 1
End Function
Ext.Print Depth(2500) & " " & Depth(10) & " " & Depth(2500)
