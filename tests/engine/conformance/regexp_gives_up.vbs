' A pattern that backtracks catastrophically makes the library give up:
' Test, Execute and Replace raise an error instead of answering "no match".
Set re = New RegExp
re.Pattern = "^(a+)+$"
subject = String(40, "a") & "b"
On Error Resume Next
For Each how In Array("Test", "Execute", "Replace")
  Err.Clear
  answer = "none"
  Select Case how
    Case "Test": answer = re.Test(subject)
    Case "Execute": answer = re.Execute(subject).Count
    Case "Replace": answer = re.Replace(subject, "x")
  End Select
  Ext.Print how & ": " & answer & " " & Err.Number & " " & Err.Description
Next
' A match found before the library gives up is no reason to answer.
re.Global = True
re.Pattern = "a(b)|(a+)+$"
For Each how In Array("Execute", "Replace")
  Err.Clear
  answer = "none"
  If how = "Execute" Then answer = re.Execute("ab " & subject).Count Else answer = re.Replace("ab " & subject, "x")
  Ext.Print "Global " & how & ": " & answer & " " & Err.Number
Next
re.Pattern = "^(a+)+$"
On Error GoTo 0
Ext.Print "short subjects still match: " & re.Test("aaaa") & " " & re.Test("aab")
