' A procedure that no benchmark program calls: bench/interpreter.sh sets a
' breakpoint on its body to time scripts that carry an unreached breakpoint.
Sub NeverCalled()
  Ext.Print "never"
End Sub
