' An error inside Eval text is reported at the line of the statement that
' evaluates it, also through Execute and a procedure.
Dim x
x = 1
Sub Evaluate(text)
  Execute "x = 2" & vbCrLf & "x = " & text
End Sub
Evaluate "1 / 0"
