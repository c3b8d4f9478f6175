' Reacts when the tank's alarm flag in Vars(3) changes; the dispatcher the
' program generates for the Vars event binding calls OnAlarm.
Sub OnAlarm()
  If Vars(3).Value Then
    Ext.Print "Alarm: tank level " & Vars(2).Value
  Else
    Ext.Print "Tank level back to normal"
  End If
End Sub
