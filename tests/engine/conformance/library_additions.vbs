' Byte functions, Escape/Unescape, the engine's name and version, GetObject, FormatCurrency.
s = "Hi " & ChrW(233) & ChrW(8364)
Ext.Print LenB(s) & " " & LeftB(s, 2) & " " & AscB(s) & " " & AscB(MidB(s, 3, 2)) & " " & InStrB(s, "i") & " " & LenB(ChrB(65)) & " " & AscW(RightB(s, 2))
Ext.Print Escape("a b+c/" & ChrW(233) & ChrW(8364) & "?") & " " & Unescape("a%20b%u0041%zz") & " " & Unescape(Escape("x y;z"))
Ext.Print ScriptEngine & " " & TypeName(ScriptEngineMajorVersion) & " " & (ScriptEngineMajorVersion >= 5)
Set d = GetObject(, "Scripting.Dictionary")
Ext.Print TypeName(d)
Ext.Print FormatCurrency(1234.5) & " " & FormatCurrency(-3) & " " & FormatCurrency(-3, 2, -1, 0) & " " & FormatCurrency(0.004)
On Error Resume Next
Set x = GetObject("/tmp/sheet.csv")
Ext.Print "GetObject of a file: " & Err.Number
Err.Clear
r = FormatCurrency(Null)
Ext.Print "FormatCurrency(Null): " & Err.Number
