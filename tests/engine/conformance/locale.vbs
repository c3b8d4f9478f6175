' GetLocale and SetLocale: date and number texts follow the locale the script chooses.
d = #1/2/2003 1:02:03 PM#
Ext.Print GetLocale & " " & d & " " & 1.5
Ext.Print SetLocale(1033) & " " & GetLocale & " " & d & " " & DateValue(d) & " " & TimeValue(d) & " " & _
  FormatDateTime(d, 2) & " " & FormatDateTime(d, 3) & " " & FormatDateTime(d, 4)
Ext.Print SetLocale("en-GB") & " " & d
Ext.Print SetLocale("de-de") & " " & d & " " & 1.5 & " " & CCur(2.25) & " " & CSng(0.5)
On Error Resume Next
SetLocale 99999
Ext.Print "unknown locale: " & Err.Number & " " & GetLocale
Err.Clear
Ext.Print SetLocale(0) & " " & GetLocale & " " & d
