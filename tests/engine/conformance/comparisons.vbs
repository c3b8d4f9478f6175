' A string against a number or a Boolean: the result depends on which operand is a literal.
Const LIMIT = 30
x = "0" : n = 10 : s = "5" : five = 5
Ext.Print "number literal converts the string: " & (x > 30) & " " & ("42" = 42) & " " & (" 5" = 5) & " " & _
  ("&hff" = 255) & " " & ("1e2" = 100) & " " & (x < LIMIT) & " " & (s = 5) & " " & (5 = s)
Ext.Print "string literal compares as text: " & ("010" = n) & " " & ("abc" = n) & " " & ("10" > CDbl(5)) & " " & (n = "10")
Ext.Print "neither is a literal, the string is greater: " & (s > five) & " " & (five < s) & " " & (s = five)
Ext.Print "Booleans as their text: " & ("True" = True) & " " & ("true" = True) & " " & ("1" = True) & " " & (False = "False")
b = CByte(5) : c = CCur(5)
Ext.Print "Byte and Currency as text: " & ("5" = b) & " " & ("05" = b) & " " & (c = "5")
Select Case "5"
  Case 5 : Ext.Print "Select with a literal subject converts"
  Case Else : Ext.Print "wrong case"
End Select
Select Case s
  Case 5 : Ext.Print "Select: a literal Case value converts the subject"
  Case Else : Ext.Print "wrong case"
End Select
On Error Resume Next
r = ("abc" = 5) : Ext.Print "text that is no number: " & Err.Number : Err.Clear
r = ("" = 5) : Ext.Print "empty text: " & Err.Number : Err.Clear
