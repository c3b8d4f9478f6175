' Writes the time, the count and the tank level into the data sheet once a
' second, over rows 2 to 21 in turn under the headings in row 1.
Sub Main()
  Dim row
  row = 2
  Do
    Csv.TextMatrix(row, 1) = CStr(Now)
    Csv.TextMatrix(row, 2) = CStr(Vars(1).Value)
    Csv.TextMatrix(row, 3) = CStr(Vars(2).Value)
    row = row + 1
    If row > 21 Then row = 2
    Ext.Delay 1000
  Loop
End Sub
