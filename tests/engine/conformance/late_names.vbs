' Names defined at run time by ExecuteGlobal and Execute, and locals read before their first assignment.
Sub T(name, got, want)
  If CStr(got) <> CStr(want) Then Ext.Print "FAIL " & name & ": got [" & got & "] want [" & want & "]"
End Sub
ExecuteGlobal "Function G() : G = 41 : End Function"
T "exec global func", G + 1, 42
T "exec global func call", G(), 41
Sub LoopRead()
  For i = 1 To 3
    If i > 1 Then T "read before assign", last, i - 1
    last = i
  Next
End Sub
LoopRead
T "undeclared read", IsEmpty(neverSet), True
Sub UsesGlobal()
  gv = gv + 1
End Sub
gv = 1
UsesGlobal
T "global from sub", gv, 2
Sub Outer()
  Execute "localX = 3"
  T "execute local", localX, 3
End Sub
Outer
x = Eval("G * 2")
T "eval global func", x, 82
Execute "Sub Dyn(a) : T ""dyn sub"", a, 7 : End Sub"
Dyn 7
Call Dyn(7)
ExecuteGlobal "Class Late : Public V : Private Sub Class_Initialize : V = 7 : End Sub : End Class"
ExecuteGlobal "Const LATE_K = 5"
Set late1 = New Late
T "class from ExecuteGlobal", late1.V & " " & TypeName(late1) & " " & LATE_K, "7 Late 5"
On Error Resume Next
Set late2 = New NeverDefined
T "class never defined", Err.Number, 506
