' The error numbers of calls, members, declarations and built-ins used wrongly.
Class Holder
  Public value
  Public items(3)
  Public table
  Private Sub Class_Initialize
    Set table = CreateObject("Scripting.Dictionary")
  End Sub
  Sub Grow
    ReDim items(5)
  End Sub
  Sub GrowKept
    ReDim Preserve items(5)
  End Sub
End Class
Class Plain
  Public v
End Class
Function Target()
  Target = 1
End Function
Sub Check(label)
  Ext.Print label & ": " & Err.Number
  Err.Clear
End Sub

On Error Resume Next
Dim x, r, h
Set h = New Holder

' A variable that holds no object cannot be called.
x = 5 : x : Check "number as a statement"
x = "text" : x() : Check "text() as a statement"
x = Empty : x : Check "Empty as a statement"
x = 5 : r = x(0) : Check "x(0) of a number"

' Members of Nothing.
r = Nothing.Prop : Check "Nothing.Prop"
Nothing.Prop = 1 : Check "Nothing.Prop = 1"
Set Nothing.Child = h : Check "Set Nothing.Child"

' Indices on a public field: an array takes them, a plain value does not, an
' object passes them to its default member.
r = h.value(0) : Check "h.value(0)"
h.value(0) = 5 : Check "h.value(0) = 5"
h.items(1) = 7 : Ext.Print "h.items(1) = " & h.items(1)
h.table("k") = "two" : Ext.Print "h.table(""k"") = " & h.table("k")
Check "fields with indices"

' Arrays declared with their size.
h.Grow : Check "ReDim of a fixed member"
h.GrowKept : Check "ReDim Preserve of a fixed member"
Dim fixed(2)
ExecuteGlobal "Dim fixed(3)" : Check "Dim again through ExecuteGlobal"
ExecuteGlobal "Dim fresh(3)" : Check "a new Dim through ExecuteGlobal"
ExecuteGlobal "Dim fresh(3)" : Check "the same Dim once more"

' GetRef takes a name.
Set r = GetRef(123) : Check "GetRef(123)"
Set r = GetRef(Null) : Check "GetRef(Null)"
Set r = GetRef(Empty) : Check "GetRef(Empty)"
Set r = GetRef("") : Check "GetRef("""")"

' Text that does not compile, and Eval of Null and Empty.
Execute "x = = 1" : Ext.Print "Execute: " & Err.Number & " " & Err.Description : Err.Clear
ExecuteGlobal "If Then" : Check "ExecuteGlobal"
Ext.Print IsNull(Eval(Null)) & " " & IsEmpty(Eval(Empty))
Check "Eval(Null), Eval(Empty)"

' Bounds of what is no array.
r = LBound(Null) : Check "LBound(Null)"
r = UBound(Null) : Check "UBound(Null)"
r = UBound(New Plain) : Check "UBound(object)"

' Mid checks a text start, then Null, then a start below 1.
r = Mid("abc", "x") : Check "Mid text start"
r = Mid("abc", "x", Null) : Check "Mid text start, Null length"
r = Mid("abc", Null) : Check "Mid Null start"
r = Mid("abc", 1, Null) : Check "Mid Null length"
r = Mid("abc", 0, Null) : Check "Mid start 0, Null length"
r = Mid("abc", 0) : Check "Mid start 0"

r = DateValue(Null) : Check "DateValue(Null)"
r = TimeValue(Null) : Check "TimeValue(Null)"
r = DateValue(5) : Check "DateValue(5)"

' A number in the Windows error range keeps its number.
Err.Raise &H80070005
Ext.Print Hex(Err.Number) & " " & Err.Description & " / " & Err.Source
Err.Clear
r = Rnd(-1) : Check "Rnd(-1)"
