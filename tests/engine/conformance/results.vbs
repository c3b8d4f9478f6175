' Result subtypes and the error numbers of the library.
Ext.Print TypeName(Empty And Empty) & " " & TypeName(Empty Or 1) & " " & TypeName(&h10&) & " " & TypeName(&H7FFF) & _
  " " & TypeName(&H8000) & " " & &H8000 & " " & &HFFFF& & " " & TypeName(DatePart("d", #2/3/2004#)) & _
  " " & TypeName(Round(True)) & " " & Round(True) & " " & TypeName(vbRed) & " " & TypeName(vbTrue)
If "#TRUE#" Then Ext.Print "#TRUE# is true: " & CBool("#TRUE#") & " " & CBool("#false#")
On Error Resume Next
Sub Check(label)
  Ext.Print label & ": " & Err.Number
  Err.Clear
End Sub
r = Join(Null) : Check "Join(Null)"
r = LBound(Nothing) : Check "LBound(Nothing)"
r = UBound(Null) : Check "UBound(Null)"
r = FormatNumber(Null) : Check "FormatNumber(Null)"
Call CByte(1) : Check "Call CByte"
Call CCur(1) : Check "Call CCur"
Call CDbl(1) : Check "Call CDbl"
Call CDate(1) : Check "Call CDate"
Call CLng(1) : Check "Call CLng"
CStr 1 : Check "CStr as a statement"
r = Nothing.Prop : Check "Nothing.Prop"
Set o = Nothing
r = o.Prop : Check "o.Prop with o Nothing"
Err.Raise &h10000& : Check "Err.Raise &h10000&"
Err.Raise vbObjectError + 1 : Check "Err.Raise vbObjectError + 1"
Set d = CreateObject("Scripting.Dictionary")
d.Missing
Ext.Print "438 description: " & Err.Description
Err.Clear
Err.Raise 1000, "src", "text", "help.chm", 42
Ext.Print "help: " & Err.HelpFile & " " & Err.HelpContext
Err.Clear
Ext.Print "cleared help: [" & Err.HelpFile & "] " & Err.HelpContext
r = Eval("1 +") : Check "Eval(""1 +"")"
Execute 123 : Check "Execute 123"
