' A Select Case state machine driven by a counter.
Function Machine()
  Dim state, i, accepted
  state = 0
  accepted = 0
  For i = 1 To 1000000
    Select Case state
      Case 0
        If i Mod 3 = 0 Then state = 1 Else state = 2
      Case 1
        accepted = accepted + 1
        state = 3
      Case 2, 4
        state = 3
      Case 3
        If i Mod 5 = 0 Then state = 4 Else state = 0
      Case Else
        state = 0
    End Select
  Next
  Machine = accepted * 10 + state
End Function

Ext.Print Machine()
