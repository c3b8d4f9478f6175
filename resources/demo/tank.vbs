' A tank that fills and drains: its level in Vars(2), the alarm flag in Vars(3)
' while the level is above the limit the panel's input box sets in Vars(4).
Sub Main()
  Dim level, rising
  level = 20 : rising = True
  If Vars(4).Value = 0 Then Vars(4).Value = 80
  Do
    If rising Then level = level + 3 Else level = level - 2
    If level >= 95 Then rising = False
    If level <= 10 Then rising = True
    Vars(2).Value = level
    Vars(3).Value = (level > Vars(4).Value)
    Ext.Delay 250
  Loop
End Sub
