' The RegExp object on the language's pattern syntax.
Set re = New RegExp
re.Pattern = "(\w+)@(\w+)\.com"
re.Global = True
re.IgnoreCase = True
s = "Mail bob@example.com or ALICE@Test.COM today"
Ext.Print re.Test(s)
Set ms = re.Execute(s)
Ext.Print ms.Count
For Each m In ms
  Ext.Print m.Value & " at " & m.FirstIndex & " len " & m.Length & " user " & m.SubMatches(0) & " host " & m.SubMatches.Item(1)
Next
Ext.Print ms(1).Value & " " & ms.Item(0)
Ext.Print re.Replace(s, "<$2:$1>")
re.Global = False
Ext.Print re.Replace(s, "[$&]")
re.Pattern = "^\d+$"
Ext.Print re.Test("123") & re.Test("12a") & re.Test("12" & vbLf)
re.Multiline = True
re.Global = True
Ext.Print re.Execute("1" & vbLf & "22" & vbLf & "x").Count
Set r2 = CreateObject("VBScript.RegExp")
r2.Pattern = "a("
On Error Resume Next
Ext.Print r2.Test("a")
Ext.Print Err.Number & " " & Err.Description
Ext.Print TypeName(re) & " " & TypeName(ms) & " " & TypeName(ms(0)) & " " & TypeName(ms(0).SubMatches)
On Error GoTo 0
re.Pattern = "a|(b)"
re.Global = True
Set ms = re.Execute("ab")
Ext.Print "unmatched group is Empty: " & IsEmpty(ms(0).SubMatches(0)) & " " & ms(1).SubMatches(0)
re.Pattern = "x*"
Ext.Print "empty matches: " & re.Replace("abc", "-") & " " & re.Execute("abc").Count
re.Pattern = "b"
Ext.Print re.Replace("abc", "[$`|$'|$$|$1]")
re.Pattern = "\u0041[]a]\v?"
Ext.Print re.Test("A]") & re.Test("Aa" & Chr(11)) & re.Test("Ab")
re.Pattern = "(\d)(\d)(\d)(\d)(\d)(\d)(\d)(\d)(\d)(\d)(\d)"
Ext.Print re.Replace("12345678901", "$11-$10-$1")
re.Pattern = "a.c"
Ext.Print re.Test("a" & vbLf & "c") & re.Test("abc")
Ext.Print re.Replace(Null, "x") & "|" & re.Test(Null)
