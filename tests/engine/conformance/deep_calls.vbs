' Calls 2,500 deep: the frames fill several stack segments, and results,
' strings and objects come back across the segment boundaries.
Function SumTo(n)
  If n = 0 Then
    SumTo = 0
  Else
    SumTo = n + SumTo(n - 1)
  End If
End Function
Ext.Print "sum " & SumTo(2500)

Function Chain(n)
  If n = 0 Then
    Chain = ""
  Else
    Chain = Chain(n - 1) & "x"
  End If
End Function
Ext.Print "chain " & Len(Chain(2500))

Dim made, ended
Class Node
  Public NextNode
  Private Sub Class_Initialize()
    made = made + 1
    Set NextNode = Nothing
  End Sub
  Private Sub Class_Terminate()
    ended = ended + 1
  End Sub
  Public Function Length()
    If NextNode Is Nothing Then
      Length = 1
    Else
      Length = NextNode.Length() + 1
    End If
  End Function
End Class

Function Build(n)
  If n = 0 Then
    Set Build = Nothing
  Else
    Dim node
    Set node = New Node
    Set node.NextNode = Build(n - 1)
    Set Build = node
  End If
End Function

Dim head
made = 0 : ended = 0
Set head = Build(2500)
Ext.Print "made " & made & ", length " & head.Length() & ", ended " & ended
Set head = Nothing
Ext.Print "after release ended " & ended

' An object that only the call holds lives until its method returns.
Class Probe
  Public Function Report()
    Ext.Print "method runs"
    Report = "result"
  End Function
  Private Sub Class_Terminate()
    Ext.Print "probe ends"
  End Sub
End Class
Function NewProbe()
  Set NewProbe = New Probe
End Function
Ext.Print NewProbe().Report()

Function Fail(n)
  If n = 0 Then
    Fail = 1 / 0
  Else
    Fail = Fail(n - 1)
  End If
End Function
On Error Resume Next
x = Fail(2500)
Ext.Print "resumed after error " & Err.Number & " from 2,500 calls down"
On Error Goto 0
Ext.Print "sum again " & SumTo(2500)
x = Fail(10)
