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

' Conditions comparing two computed values: numbers of any subtype, text,
' Null (neither branch's test holds), and an error under Resume Next, which
' goes on with the statement after the If line (its Then branch).
Function Pick(v) : Pick = v : End Function
Dim pairs, k, shown
pairs = Array(Array(1, 2), Array(2.5, CInt(2)), Array("b", "a"), Array(Null, 1), Array(CLng(7), CDbl(7)), Array("10", 9))
For Each k In pairs
  shown = ""
  If Pick(k(0)) < Pick(k(1)) Then shown = shown & "<" Else shown = shown & "!<"
  If Pick(k(0)) = Pick(k(1)) Then shown = shown & "=" Else shown = shown & "!="
  If Not (Pick(k(0)) >= Pick(k(1))) Then shown = shown & "(not >=)"
  Ext.Print shown
Next
k = 0
Do While Pick(k) * 1.5 <= Pick(6)
  k = k + 1
Loop
Ext.Print "loop ended at " & k
On Error Resume Next
If Pick(Array(1)) > Pick(0) Then
  Ext.Print "then after the error " & Err.Number
End If
On Error GoTo 0

' If Not and Do While Not on values of every kind: Not of a number is its
' complement (Not 0 is -1, True), Not Null is Null (neither branch's test).
Dim nv, nots
nots = ""
For Each nv In Array(True, False, 0, 5, -1, Null, Empty, "0", 2.5)
  If Not nv Then nots = nots & "T" Else nots = nots & "F"
  If Not Pick(nv) = False Then nots = nots & "t" Else nots = nots & "f"
Next
Ext.Print nots
nv = 0
Do While Not nv >= 3
  nv = nv + 1
Loop
Do Until Not nv < 6
  nv = nv + 1
Loop
Ext.Print "Not loops end at " & nv
