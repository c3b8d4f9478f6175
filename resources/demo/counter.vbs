' Counts up in Vars(1) twice a second while it runs.
Sub Main()
  Do
    Vars(1).Value = Vars(1).Value + 1
    Ext.Delay 500
  Loop
End Sub

' Function key F1: starts the count again from zero.
Sub Reset()
  Vars(1).Value = 0
  Ext.Print "Counter reset"
End Sub
