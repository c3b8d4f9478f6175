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
