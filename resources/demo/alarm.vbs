' Reacts when the tank's alarm flag in Vars(3) changes; the dispatcher the
' program generates for the Vars event binding calls OnAlarm.
' The change flag is raised by every write of the slot, also one that writes
' the value it already holds, so the handler remembers the state it reported
' last and acts only when the state really changed.
Dim reported
reported = False

Sub OnAlarm()
  Dim alarm
  alarm = CBool(Vars(3).Value)
  If alarm = reported Then Exit Sub
  reported = alarm
  If alarm Then
    Ext.Print "Alarm: tank level " & Vars(2).Value
  Else
    Ext.Print "Tank level back to normal"
  End If
End Sub
