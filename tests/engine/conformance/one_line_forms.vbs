' Procedures, class members and ElseIf written on one line, "><", a plus sign
' on an object, a Const in a block that never runs, a script's own RegExp.
Sub Hello(name) Ext.Print "hello " & name End Sub
Function Twice(n) Twice = n * 2 End Function
Sub Quiet() End Sub
Hello "there"
Quiet
Ext.Print Twice(21)

Class Box
  Private value
  Public Default Property Get defprop() defprop = value End Property
  Public Property Let defprop(x) value = x End Property
  Public Function Doubled() Doubled = value * 2 End Function
  Public Sub Clear() value = Empty End Sub End Class
Set b = New Box
b.defprop = 4
Ext.Print b & " " & b.Doubled()
b.Clear
Ext.Print IsEmpty(b.defprop)

Class Tag
  Public Default Property Get defprop() defprop = "tag" End Property End Class
Set t = New Tag
Ext.Print t

For Each n In Array(1, 2, 3)
  If n = 1 Then
    r = "one"
  ElseIf n = 2 Then r = "two" End If
  Ext.Print n & " " & r
Next

Ext.Print (1 >< 2) & " " & (2 >< 2) & " " & ("a" >< "b")
If 3 >< 4 Then Ext.Print "differ"

b.defprop = 5
Set p = +b
Ext.Print TypeName(p) & " " & (p Is b) & " " & (+b)
Sub Bump(v) v = v + 1 End Sub
k = 1
Bump +k
Ext.Print k

If False Then
  Const Limit = 10
End If
Ext.Print Limit * 2
Function Size()
  If False Then Const Small = 3
  Size = Small
End Function
Ext.Print Size()

Class RegExp
  Public Pattern
  Public Function Test(s) Test = "own test of " & s End Function
End Class
Set re = New RegExp
re.Pattern = "x"
Ext.Print TypeName(re) & " " & re.Test("abc")
