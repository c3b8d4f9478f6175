' A negated number is an expression, not a literal: a string compared with it
' compares as text, where a plain number literal converts the string.
Ext.Print ("abc" = -5) & " " & ("abc" <> -5) & " " & ("abc" < -5) & " " & ("abc" > -5)
' As text "-5" sorts after "-4", and "-5.0" is not "-5".
Ext.Print ("-5" = -5) & " " & ("-5" < -4) & " " & ("-5.0" = -5)

' A string in a variable against a negated number: the string is the greater.
Dim s
s = "abc"
Ext.Print (s = -5) & " " & (s > -5) & " " & (s <= -1)

' The same comparisons deciding an If and a Case.
If "abc" = -5 Then Ext.Print "equal" Else Ext.Print "not equal"
If s > -1 Then Ext.Print "greater" Else Ext.Print "not greater"
Select Case "abc"
  Case -5: Ext.Print "case -5"
  Case Else: Ext.Print "case else"
End Select

' A plain number literal still converts the string, so text that is no number
' is a type mismatch.
On Error Resume Next
Dim r
r = ("abc" = 5)
Ext.Print "literal 5: " & Err.Number
Err.Clear
r = (s = 5)
Ext.Print "variable against 5: " & Err.Number
