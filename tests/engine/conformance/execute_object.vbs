' Execute and ExecuteGlobal run the default value of an object argument.
Class Code
  Public Default Property Get Text
    Text = "ran = ran + 1"
  End Property
End Class
Class NoDefault
  Public v
End Class
Dim ran
ran = 0
Execute New Code
ExecuteGlobal New Code
Ext.Print "ran " & ran
On Error Resume Next
Execute New NoDefault
Ext.Print "Execute without a default: " & Err.Number
Err.Clear
ExecuteGlobal New NoDefault
Ext.Print "ExecuteGlobal without a default: " & Err.Number
