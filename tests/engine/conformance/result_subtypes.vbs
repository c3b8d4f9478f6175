' The subtypes of the built-in constants and of the logical operators with
' Empty and Null operands.
Function Show(v)
  If IsNull(v) Then Show = "Null" Else Show = TypeName(v) & ":" & v
End Function

' The day, type, message box, compare, date-format and first-week constants
' are Integers; the colours and vbObjectError are Longs.
Ext.Print Show(vbSunday) & " " & Show(vbSaturday) & " " & Show(vbUseSystemDayOfWeek)
Ext.Print Show(vbEmpty) & " " & Show(vbString) & " " & Show(vbArray)
Ext.Print Show(vbOKCancel) & " " & Show(vbCritical) & " " & Show(vbDefaultButton2) & " " & Show(vbYes) & " " & Show(vbNo)
Ext.Print Show(vbBinaryCompare) & " " & Show(vbTextCompare)
Ext.Print Show(vbLongDate) & " " & Show(vbShortTime) & " " & Show(vbFirstJan1) & " " & Show(vbFirstFullWeek)
Ext.Print Show(vbRed) & " " & Show(vbBlack) & " " & Show(vbWhite) & " " & Show(vbObjectError)
' Arithmetic on them follows from the subtype: Integer results grow to Long.
Ext.Print Show(vbYes + vbNo) & " " & Show(vbArray * 4) & " " & Show(vbRed + 1)

' Empty beside an Integer: the result is a Long when Empty is on the right.
Ext.Print Show(CInt(5) And Empty) & " " & Show(CInt(5) Or Empty) & " " & Show(CInt(5) Xor Empty)
Ext.Print Show(Empty And CInt(5)) & " " & Show(Empty Or CInt(5)) & " " & Show(Empty Xor CInt(5))
Ext.Print Show(Empty And Empty)

' a Imp Null is Not a where that has a bit set, Null otherwise.
Ext.Print Show(CByte(170) Imp Null) & " " & Show(CByte(255) Imp Null) & " " & Show(CByte(0) Imp Null)
Ext.Print Show(False Imp Null) & " " & Show(True Imp Null)

' Logical operators on two values of one subtype keep it; mixed subtypes
' follow the general rules. Division of numbers is a Double.
Dim bt, bf, i1, i2, l1, l2, d1
bt = True : bf = False : i1 = CInt(12) : i2 = CInt(-7) : l1 = CLng(100000) : l2 = CLng(-3) : d1 = 2.5
Ext.Print Show(bt And bf) & " " & Show(bt Or bf) & " " & Show(bt Xor bt) & " " & Show(Not bf) & " " & Show(Not bt)
Ext.Print Show(i1 And i2) & " " & Show(i1 Or i2) & " " & Show(i1 Xor i2) & " " & Show(Not i2)
Ext.Print Show(l1 And l2) & " " & Show(l1 Or l2) & " " & Show(l1 Xor l2) & " " & Show(Not l1)
Ext.Print Show(bt And i1) & " " & Show(i1 Or l2) & " " & Show(Not d1) & " " & Show(Not Empty) & " " & Show(Not Null)
Ext.Print Show(i1 / i2) & " " & Show(l1 / 8) & " " & Show(d1 / i2) & " " & Show(d1 / bt) & " " & Show(CSng(1) / CSng(4))
On Error Resume Next
Ext.Print Show(i1 / 0)
Ext.Print Err.Number
Err.Clear
Ext.Print Show(0 / l2 * 0 / 0)
Ext.Print Err.Number
Err.Clear
Ext.Print Show(1E+308 / 1E-10)
Ext.Print Err.Number
Err.Clear
Ext.Print Show(i1 Is Nothing)
Ext.Print Err.Number
On Error GoTo 0
Dim o1, o2
Set o1 = CreateObject("Scripting.Dictionary") : Set o2 = o1
Ext.Print Show(o1 Is o2) & " " & Show(o1 Is Nothing) & " " & Show(Not o1 Is Nothing)
