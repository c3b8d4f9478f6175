' Statement shapes the interpreter runs as one instruction give what the
' general forms give: x = x + value, a local on the left of arithmetic, a
' constant assigned, array elements with local indices, Select Case on a
' local compared with constants, and Next reached from inside its loop.
Function Show(v)
  If IsArray(v) Then
    Show = "Array"
  Else
    Show = TypeName(v) & ":" & v
  End If
End Function

Class Counter
  Public Count
  Public Default Property Get Value()
    Count = Count + 1
    Value = 40
  End Property
End Class

' x = x + constant and x = x + value on every kind of x.
Function Added(ByVal x, ByVal y)
  Dim line
  On Error Resume Next
  line = Show(x)
  Err.Clear : x = x + 1 : line = line & " +1=" & Show(x) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Err.Clear : x = x + y : line = line & " +y=" & Show(x) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Err.Clear : x = x + (y * 2) : line = line & " +y*2=" & Show(x) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Added = line
End Function
Dim values, v, w
values = Array(CInt(5), 32767, 2147483647, 2.5, "12", "ab", True, Empty, Null, CCur(1.5), CByte(250))
For Each v In values
  Ext.Print Added(v, 3) & " | " & Added(v, "cd")
Next
Dim tally
Set tally = New Counter
tally.Count = 0
w = 2
w = w + tally
Ext.Print "object right: " & Show(w) & " calls " & tally.Count

' A local on the left of arithmetic whose right operand is computed first.
Function Arithmetic(x)
  Dim line, two
  two = 2
  On Error Resume Next
  Err.Clear : line = line & " +=" & Show(x + Mid("2345", two, 1)) : If Err.Number <> 0 Then line = line & " +err" & Err.Number
  Err.Clear : line = line & " -=" & Show(x - (two * 3)) : If Err.Number <> 0 Then line = line & " -err" & Err.Number
  Err.Clear : line = line & " *=" & Show(x * (two + 1)) : If Err.Number <> 0 Then line = line & " *err" & Err.Number
  Err.Clear : line = line & " \=" & Show(x \ (two - 2)) : If Err.Number <> 0 Then line = line & " \err" & Err.Number
  Err.Clear : line = line & " mod=" & Show(x Mod (two + 1)) : If Err.Number <> 0 Then line = line & " moderr" & Err.Number
  Arithmetic = line
End Function
For Each v In values
  Ext.Print Show(v) & " ->" & Arithmetic(v)
Next
Dim text
text = "ab"
Ext.Print Show(text + Mid("xyz", 1, 2)) & " " & Show(text & "!")

' Array elements with local indices: reads, writes, errors and other targets.
Sub Elements()
  Dim grid(2, 3), row(4), i, j, total, d, notArray
  For i = 0 To 2
    For j = 0 To 3
      grid(i, j) = i * 10 + j
    Next
  Next
  total = 0
  For i = 0 To 2
    For j = 0 To 3
      total = total + grid(i, j)
      grid(i, j) = (grid(i, j) + 1) Mod 7
    Next
  Next
  Ext.Print "grid total " & total & " corner " & grid(2, 3)
  i = 1.5 : j = "2"
  row(i) = "rounded" : Ext.Print "row(2)=" & row(2) & " grid(1.5,""2"")=" & grid(i, j)
  On Error Resume Next
  i = 5 : Err.Clear : v = row(i) : Ext.Print "read past end err" & Err.Number
  Err.Clear : row(i) = 1 : Ext.Print "write past end err" & Err.Number
  i = 0 : j = 4 : Err.Clear : v = grid(i, j) : Ext.Print "grid past end err" & Err.Number
  Err.Clear : v = grid(i) : Ext.Print "one index of two err" & Err.Number
  Err.Clear : v = notArray(i) : Ext.Print "not an array err" & Err.Number
  On Error GoTo 0
  Set d = CreateObject("Scripting.Dictionary")
  i = "k"
  d(i) = "stored"
  Ext.Print "dictionary " & d(i) & " " & d.Count
End Sub
Elements

' Select Case on a local compared with constants, with several values,
' ranges, Is, Else and values of other kinds.
Function Kind(ByVal x)
  Select Case x
    Case 0, 1
      Kind = "small"
    Case 2 To 4, 7
      Kind = "range"
    Case Is > 100
      Kind = "big"
    Case 8 To 9
      Kind = "late range"
    Case Else
      Kind = "else"
  End Select
End Function
Function Letter(ByVal x)
  Select Case x
    Case "a", "b"
      Letter = "a or b"
    Case "c" To "e"
      Letter = "c to e"
    Case Else
      Letter = "other"
  End Select
End Function
For Each v In Array(0, 1, 3, 7, 5, 8, 9, 101, Empty, Null, 2.5, True)
  Ext.Print Show(v) & " is " & Kind(v)
Next
For Each v In Array("a", "b", "d", "f", "", Empty)
  Ext.Print Show(v) & " is " & Letter(v)
Next
Sub SelectOnLocals()
  Dim subject, list
  Set subject = New Counter
  subject.Count = 0
  Select Case subject
    Case 1, 2
      Ext.Print "object: 1 or 2"
    Case 40
      Ext.Print "object: 40"
  End Select
  Ext.Print "default member read " & subject.Count & " time(s)"
  list = Array(1, 2)
  On Error Resume Next
  Select Case list
    Case 1
      Ext.Print "array matched"
    Case Else
      Ext.Print "array else"
  End Select
  Ext.Print "after Select on an array err" & Err.Number
End Sub
SelectOnLocals

' Next reached by a jump from the loop body, an error in the body and an
' error in Next itself under On Error Resume Next.
Sub Loops()
  Dim i, hits, line
  hits = 0
  For i = 1 To 10
    If i Mod 2 = 0 Then
      hits = hits + 1
    Else
      hits = hits + 100
    End If
  Next
  Ext.Print "hits " & hits & " i " & i
  On Error Resume Next
  line = ""
  For i = 1 To 4
    line = line & i
    If i = 2 Then Err.Raise 5
    line = line & "."
  Next
  Ext.Print "body error: " & line & " err" & Err.Number
  Err.Clear
  line = ""
  For i = 1 To 3
    line = line & i
    If i = 2 Then i = "x"
  Next
  Ext.Print "next error: " & line & " i " & Show(i) & " err" & Err.Number
  On Error GoTo 0
  For i = 3 To 1 Step -1
    line = line & i
  Next
  Ext.Print "down: " & line
End Sub
Loops

' A local assigned the result of arithmetic with a constant; an error leaves it as it was.
Function Stored(ByVal x)
  Dim y, line
  y = "unchanged"
  On Error Resume Next
  Err.Clear : y = (x * 1) - 1 : line = Show(y) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Err.Clear : y = (x * 1) + 32767 : line = line & " " & Show(y) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Err.Clear : y = (x * 1) Mod 0 : line = line & " " & Show(y) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Err.Clear : y = (x * 1) + (x * 1) : line = line & " " & Show(y) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  y = "text" : Err.Clear : y = (x * 2) - (x * 1) : line = line & " " & Show(y) : If Err.Number <> 0 Then line = line & " err" & Err.Number
  Stored = line
End Function
For Each v In Array(CInt(1), 2147483647, 2.5, "12", "ab", Empty, Null)
  Ext.Print Show(v) & " -> " & Stored(v)
Next

' One local assigned another: numbers, texts, arrays (copied), objects
' (their default value) and a by-reference parameter.
Sub Copies(ByRef target)
  Dim x, y, list, copy, item
  x = 5 : y = x : x = 6
  Ext.Print "copied " & Show(y) & " " & Show(x)
  x = "text" : y = x : x = x & "!"
  Ext.Print "copied " & Show(y) & " " & Show(x)
  list = Array(1, 2) : copy = list : list(0) = 9
  Ext.Print "array copy " & copy(0) & " original " & list(0)
  Set item = New Counter
  item.Count = 0
  y = item
  Ext.Print "object default " & Show(y) & " read " & item.Count & " time(s)"
  y = 7 : target = y
  On Error Resume Next
  Err.Clear : y = list : x = y : Ext.Print "array into a local err" & Err.Number & " " & IsArray(x)
End Sub
Dim outside
Copies outside
Ext.Print "by reference " & Show(outside)
