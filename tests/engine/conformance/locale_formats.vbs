' Formatted numbers take the decimal sign and digit grouping of the script's locale.
SetLocale "de-de"
Ext.Print FormatNumber(1234567.89)
Ext.Print FormatNumber(-1234.5, 1) & " " & FormatNumber(0.5, 2, 0) & " " & FormatNumber(1234.5, 0, , , 0)
Ext.Print FormatPercent(0.125) & " " & FormatPercent(12.3456, 1)
SetLocale 1033
Ext.Print FormatNumber(1234567.89) & " " & FormatPercent(0.125)
' A number written the German way is not a number under en-US.
On Error Resume Next
x = CDbl("1.234,5")
Ext.Print "CDbl: " & Err.Number
Err.Clear
Ext.Print IsNumeric("1.234.567,89") & " " & IsNumeric("1234,5")
SetLocale 0
