' Writes the time, the count and the tank level into the data sheet once a
' second, over rows 2 to 21 in turn under the headings in row 1. Every
' reading also goes into the project's query database ("Qdb", a user-shared
' object), and Vars(5) holds the average level of the last minute.
Sub Main()
  Dim row, average
  Qdb.Open Mgr.Path & "demo-history.db"
  Qdb.Execute "CREATE TABLE IF NOT EXISTS reading (taken TEXT, count INTEGER, level REAL)"
  row = 2
  Do
    Csv.TextMatrix(row, 1) = CStr(Now)
    Csv.TextMatrix(row, 2) = CStr(Vars(1).Value)
    Csv.TextMatrix(row, 3) = CStr(Vars(2).Value)
    Qdb.Execute "INSERT INTO reading VALUES (?, ?, ?)", Array(CStr(Now), Vars(1).Value, Vars(2).Value)
    average = Qdb.Query("SELECT AVG(level) FROM (SELECT level FROM reading ORDER BY rowid DESC LIMIT 60)")
    Vars(5).Value = Round(average(0, 0), 1)
    row = row + 1
    If row > 21 Then row = 2
    Ext.Delay 1000
  Loop
End Sub
