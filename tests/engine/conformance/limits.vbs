' Values at the edges of what the language can hold.
On Error Resume Next
Sub Try(label)
  Ext.Print label & ": " & Err.Number
  Err.Clear
End Sub
ReDim c(2147483647)
Try "ReDim to the largest Long"
Dim e
ReDim e(1)
ReDim Preserve e(2147483647)
Try "ReDim Preserve to the largest Long"
Execute "Dim f(2147483647)"
Try "Dim to the largest Long"
Class Huge
  Public Items(2147483647)
End Class
Dim h
Set h = New Huge
Try "class field array"
Ext.Print "Round: " & Round(2.5, 2147483647)
Try "Round to the largest Long of places"
x = DateAdd("yyyy", 1E+18, #1/1/2000#)
Try "DateAdd 1E18 years"
x = DateAdd("h", 1E+300, #1/1/2000#)
Try "DateAdd 1E300 hours"
x = DateDiff("s", #1/1/100#, #12/31/9999#)
Try "DateDiff beyond a Long"
Ext.Print "DateDiff within a Long: " & DateDiff("s", #1/1/2000#, #1/2/2000#)
Dim i, passes
passes = 0
For i = 2147483647 To 2147483647
  passes = passes + 1
Next
Try "For to the largest Long"
Ext.Print "passes " & passes & ", counter " & i & " " & TypeName(i)
Dim grow(), n
For n = 0 To 99999
  ReDim Preserve grow(n)
  grow(n) = n
Next
Ext.Print "grown to " & UBound(grow) & ", last " & grow(99999) & ", first " & grow(0)
Dim k, kinds
kinds = ""
For k = 32766 To 32767
  kinds = kinds & TypeName(k) & " "
Next
Ext.Print "Integer counter up: " & kinds & k & " " & TypeName(k)
kinds = ""
For k = -32766 To -32767 Step -3
  kinds = kinds & TypeName(k) & " "
Next
Ext.Print "Integer counter down: " & kinds & k & " " & TypeName(k)
For k = 1 To 3 : Next
Ext.Print "small counter: " & k & " " & TypeName(k)
