' Grammar that scripts from other hosts use.
Dim property, default, explicit, step
property = 1 : default = 2 : explicit = 4 : step = 5
Ext.Print property & default & explicit & step
Sub TakesKeywordNames(ByRef property, ByVal step)
  Ext.Print "params " & property + step
End Sub
TakesKeywordNames 1, 2
Class Holder
  Public Step
  Public Property Get Property : Property = "prop" : End Property
End Class
Set o = New Holder
o.Step = 3
Ext.Print o.Step & " " & o.Property
Class Error
  Public Explicit End Class
Set e = New Error
e.Explicit = "class named Error"
Ext.Print e.Explicit
Sub SameLine() : Ext.Print "same-line End Sub" End Sub
SameLine
If False Then x = 1 Else x = 3 End If
Ext.Print "one-line If with End If: " & x
If True Then
  y = 2 End If
Ext.Print "block If closed on the same line: " & y
Select Case 1
Case 1  z = "no colon after Case"
End Select
Ext.Print z
Class Chain
  Public N
  Function Again() : N = N + 1 : Set Again = Me : End Function
End Class
Set c = New Chain
Set c = c.Again() _
  .Again()
Ext.Print "continued member call: " & c.N
Function Twice(a) : Twice = a * 2 : End Function
Ext.Print "parenthesised callee: " & (Twice)(21)
Sub Show(a) : Ext.Print "Call (Show): " & a : End Sub
Call (Show) (1)
Ext.Print (3 => 2) & " " & (2 =< 3) & " " & (2 => 3)
If False Then :
hi = "there"
Ext.Print "hex-looking name after &: " &hi
If True Then
  Sub InsideIf()
    Ext.Print "procedure defined inside If"
  End Sub
End If
InsideIf
Sub Defined() : Ext.Print "first definition" : End Sub
Sub Defined() : Ext.Print "last definition wins" : End Sub
Defined
Function Recurse(deep)
  If deep Then
    Call Recurse(False)
    Recurse = "outer"
  Else
    Ext.Print "recursive Call by the function's own name"
    Recurse = "inner"
  End If
End Function
Ext.Print Recurse(True)
Ext.Print -3 ^ 2 & " " & 2 ^ -1 & " " & -2 ^ -2
