-- The English master bank: categories of snippets for this program's scripts.
-- Each program's title is stored as Bank\<category>\<title>; the build turns
-- the schema and this file into scriptbank_master_en.mdb.
INSERT INTO info(item_name,item_value) VALUES('version','1.0');

-- Shared Variables
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0001-4A52-9C31-5E2A6B1C0001',True,'Shared Variables');
CREATE TABLE [7B0D2F10-0001-4A52-9C31-5E2A6B1C0001](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0001-4A52-9C31-5E2A6B1C0001](source,locked,title,readme) VALUES(
''' Waits until Vars(n) holds the wanted value; False when the time runs out.
Function WaitForVar(n, wanted, timeoutMs)
  Dim started
  started = Timer
  Do
    If Vars(n).Value = wanted Then
      WaitForVar = True
      Exit Function
    End If
    '' Timer restarts at midnight: treat a negative span as elapsed.
    If (Timer - started) * 1000 >= timeoutMs Or Timer < started Then Exit Do
    Ext.Delay 50
  Loop
  WaitForVar = False
End Function

Sub Main()
  Vars(1).Value = 5
  If WaitForVar(1, 5, 1000) Then Ext.Print "Vars(1) is 5"
  If Not WaitForVar(1, 6, 200) Then Ext.Print "Vars(1) did not become 6 in time"
End Sub
',
True,'Bank\Shared Variables\Wait for a value',
'WaitForVar(n, wanted, timeoutMs) waits until Vars(n) holds the wanted value and returns True, or returns False when timeoutMs milliseconds pass first. It checks every 50 ms and gives the other scripts time in between (Ext.Delay).

Use it to wait for another script or the operation panel:
  If Not WaitForVar(3, True, 5000) Then Ext.Print "No answer"
Main shows both outcomes.');
INSERT INTO [7B0D2F10-0001-4A52-9C31-5E2A6B1C0001](source,locked,title,readme) VALUES(
''' Called with the new value after each change.
Sub OnChange(n, value)
  Ext.Print "Vars(" & n & ") changed to " & value
End Sub

'' Looks for changes of Vars(n) a number of times, 20 ms apart.
Sub WatchVar(n, rounds)
  Dim i
  For i = 1 To rounds
    If Vars(n).Changed Then OnChange n, Vars(n).Value : Vars(n).Changed = False
    Ext.Delay 20
  Next
End Sub

Sub Main()
  Vars(2).Changed = False
  Vars(2).Value = 42
  WatchVar 2, 3
End Sub
',
True,'Bank\Shared Variables\React to changes',
'WatchVar(n, rounds) looks at Vars(n).Changed a number of times and calls OnChange with the new value each time the variable was written. Setting Changed back to False marks the change as handled, exactly as the Vars event dispatcher does.

Replace OnChange with your own handler; use a Do ... Loop instead of the counted loop to watch for as long as the script runs.');

-- Data Sheet
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0002-4A52-9C31-5E2A6B1C0002',True,'Data Sheet');
CREATE TABLE [7B0D2F10-0002-4A52-9C31-5E2A6B1C0002](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0002-4A52-9C31-5E2A6B1C0002](source,locked,title,readme) VALUES(
''' Writes the items of an array into one row, from column 1 on.
Sub PutRow(row, values)
  Dim col
  For col = 0 To UBound(values)
    Csv.TextMatrix(row, col + 1) = CStr(values(col))
  Next
End Sub

Sub Main()
  PutRow 1, Array("Name", "Count")
  PutRow 2, Array("Tank", 3)
  Ext.Print Csv.TextMatrix(1, 1, 2, 2, vbCrLf, ",")
End Sub
',
True,'Bank\Data Sheet\Write a row',
'PutRow(row, values) writes the items of an array into one row of the data sheet ("Csv"), starting at column 1. Csv.TextMatrix(row, column) reads or writes one cell; with a second corner and two delimiters it reads a whole range as text.

Main writes a heading and a data row and prints the range as CSV text.');
INSERT INTO [7B0D2F10-0002-4A52-9C31-5E2A6B1C0002](source,locked,title,readme) VALUES(
''' Adds up the numbers in rows firstRow to lastRow of column col.
Function ColumnSum(col, firstRow, lastRow)
  Dim values, i, total
  values = Csv.ValueMatrix(firstRow, col, lastRow, col)
  total = 0
  For i = LBound(values, 1) To UBound(values, 1)
    If IsNumeric(values(i, LBound(values, 2))) Then total = total + CDbl(values(i, LBound(values, 2)))
  Next
  ColumnSum = total
End Function

Sub Main()
  Csv.TextMatrix(1, 1) = "10"
  Csv.TextMatrix(2, 1) = "2.5"
  Csv.TextMatrix(3, 1) = "n/a"
  Ext.Print "Sum: " & ColumnSum(1, 1, 3)
End Sub
',
True,'Bank\Data Sheet\Sum a column',
'ColumnSum(col, firstRow, lastRow) adds up the numbers in one column of the data sheet; cells that do not hold a number are skipped. It reads the whole range at once with Csv.ValueMatrix, which is much faster than reading cell by cell.');

-- Operation Panel
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0003-4A52-9C31-5E2A6B1C0003',True,'Operation Panel');
CREATE TABLE [7B0D2F10-0003-4A52-9C31-5E2A6B1C0003](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0003-4A52-9C31-5E2A6B1C0003](source,locked,title,readme) VALUES(
''' Turns the operation panel to a page and shows it.
Sub ShowPanelPage(page)
  Pnl.Page = page
  Pnl.Show
End Sub

Sub Main()
  ShowPanelPage 1
  Ext.Print "Panel page " & Pnl.Page & ", mode " & Pnl.Mode
  Pnl.Hide
End Sub
',
True,'Bank\Operation Panel\Show a page',
'ShowPanelPage(page) turns the operation panel ("Pnl") to a page and shows it. Pnl.Mode is 1 while the panel is in run mode. Call Pnl.Hide to put the panel away again.');

-- Files and Folders
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0004-4A52-9C31-5E2A6B1C0004',True,'Files and Folders');
CREATE TABLE [7B0D2F10-0004-4A52-9C31-5E2A6B1C0004](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0004-4A52-9C31-5E2A6B1C0004](source,locked,title,readme) VALUES(
''' Adds one line to a text file, making the file when needed.
Sub AppendLine(path, text)
  Dim fso, stream
  Set fso = CreateObject("Scripting.FileSystemObject")
  Set stream = fso.OpenTextFile(path, 8, True)
  stream.WriteLine text
  stream.Close
End Sub

'' The whole content of a text file.
Function ReadAllText(path)
  Dim fso, stream
  Set fso = CreateObject("Scripting.FileSystemObject")
  Set stream = fso.OpenTextFile(path, 1)
  ReadAllText = stream.ReadAll
  stream.Close
End Function

Sub Main()
  Dim fso, path
  Set fso = CreateObject("Scripting.FileSystemObject")
  path = fso.BuildPath(fso.GetSpecialFolder(2), fso.GetTempName)
  AppendLine path, "started " & Now
  AppendLine path, "done"
  Ext.Print ReadAllText(path)
  fso.DeleteFile path
End Sub
',
True,'Bank\Files and Folders\Append to a log file',
'AppendLine(path, text) adds one line to the end of a text file and makes the file when it does not exist yet (OpenTextFile with mode 8, create True). ReadAllText(path) gives the whole content of a file.

Main writes two lines to a file in the temporary folder, prints the content and deletes the file again.');
INSERT INTO [7B0D2F10-0004-4A52-9C31-5E2A6B1C0004](source,locked,title,readme) VALUES(
''' Prints the files of a folder whose extension matches ("" for every file),
'' then how many there were, also when there were none.
Sub ListFiles(folder, extension)
  Dim fso, file, count, kind
  Set fso = CreateObject("Scripting.FileSystemObject")
  If Not fso.FolderExists(folder) Then
    Ext.Print "No folder " & folder
    Exit Sub
  End If
  count = 0
  For Each file In fso.GetFolder(folder).Files
    If extension = "" Or LCase(fso.GetExtensionName(file.Name)) = LCase(extension) Then
      Ext.Print file.Name & " (" & file.Size & " bytes)"
      count = count + 1
    End If
  Next
  If extension = "" Then kind = "" Else kind = "." & extension & " "
  Ext.Print count & " " & kind & "file(s) in " & folder
End Sub

Sub Main()
  Dim fso, folder, stream
  Set fso = CreateObject("Scripting.FileSystemObject")
  folder = fso.BuildPath(fso.GetSpecialFolder(2), fso.GetTempName)
  fso.CreateFolder folder
  Set stream = fso.CreateTextFile(fso.BuildPath(folder, "example.txt"))
  stream.WriteLine "example"
  stream.Close
  ListFiles folder, "txt"
  fso.DeleteFolder folder
End Sub
',
True,'Bank\Files and Folders\List the files of a folder',
'ListFiles(folder, extension) prints the name and size of every file in a folder whose extension matches (without regard to letter case); an empty extension lists every file. A last line gives how many files matched, so a folder without any still shows a result.

Main makes a folder of its own in the temporary folder with one text file in it, lists it and deletes the folder again.');

-- Text
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0005-4A52-9C31-5E2A6B1C0005',True,'Text');
CREATE TABLE [7B0D2F10-0005-4A52-9C31-5E2A6B1C0005](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0005-4A52-9C31-5E2A6B1C0005](source,locked,title,readme) VALUES(
''' The fields of a comma-separated line, trimmed.
Function SplitFields(line)
  Dim fields, i
  fields = Split(line, ",")
  For i = 0 To UBound(fields)
    fields(i) = Trim(fields(i))
  Next
  SplitFields = fields
End Function

Sub Main()
  Dim fields
  fields = SplitFields("12, 5.5 , OK")
  Ext.Print UBound(fields) + 1 & " fields: " & Join(fields, "|")
End Sub
',
True,'Bank\Text\Split a CSV line',
'SplitFields(line) splits one line of comma-separated text into an array of fields, with blanks around each field removed. Quoted fields with commas inside are not handled; use it for simple lines such as "12, 5.5, OK".');
INSERT INTO [7B0D2F10-0005-4A52-9C31-5E2A6B1C0005](source,locked,title,readme) VALUES(
''' The text of value, filled on the left up to width characters.
Function PadLeft(value, width, fill)
  Dim text
  text = CStr(value)
  If Len(text) < width Then text = String(width - Len(text), fill) & text
  PadLeft = text
End Function

Sub Main()
  Ext.Print PadLeft(7, 3, "0") & " " & PadLeft(1234, 3, "0")
End Sub
',
True,'Bank\Text\Pad a number',
'PadLeft(value, width, fill) gives the text of a value, filled on the left up to the given width: PadLeft(7, 3, "0") is "007". Longer texts stay as they are.');

-- Dates and Timers
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0006-4A52-9C31-5E2A6B1C0006',True,'Dates and Timers');
CREATE TABLE [7B0D2F10-0006-4A52-9C31-5E2A6B1C0006](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0006-4A52-9C31-5E2A6B1C0006](source,locked,title,readme) VALUES(
''' "yyyy-mm-dd hh:nn:ss" for a date and time.
Function TimeStamp(when)
  TimeStamp = Year(when) & "-" & Right("0" & Month(when), 2) & "-" & Right("0" & Day(when), 2) & " " & _
              Right("0" & Hour(when), 2) & ":" & Right("0" & Minute(when), 2) & ":" & Right("0" & Second(when), 2)
End Function

Sub Main()
  Ext.Print TimeStamp(DateSerial(2024, 3, 9) + TimeSerial(7, 5, 0))
  Ext.Print "Now: " & TimeStamp(Now)
End Sub
',
True,'Bank\Dates and Timers\Time stamp',
'TimeStamp(when) formats a date and time as yyyy-mm-dd hh:nn:ss, with leading zeros, for log lines and file names that sort in time order.');
INSERT INTO [7B0D2F10-0006-4A52-9C31-5E2A6B1C0006](source,locked,title,readme) VALUES(
''' The work done at every interval.
Sub Tick(count)
  Ext.Print "Tick " & count
End Sub

'' Calls Tick `times` times, ms milliseconds apart.
Sub EveryInterval(ms, times)
  Dim nextAt, count
  nextAt = Timer
  For count = 1 To times
    Tick count
    nextAt = nextAt + ms / 1000
    Do While Timer < nextAt
      Ext.Delay 10
    Loop
  Next
End Sub

Sub Main()
  EveryInterval 50, 3
End Sub
',
True,'Bank\Dates and Timers\Run every interval',
'EveryInterval(ms, times) calls Tick a number of times, ms milliseconds apart, measured with Timer so that the time Tick itself takes does not add up. Replace Tick with your own work and use a Do ... Loop to run for as long as the script runs.');

-- Dictionary
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0007-4A52-9C31-5E2A6B1C0007',True,'Dictionary');
CREATE TABLE [7B0D2F10-0007-4A52-9C31-5E2A6B1C0007](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0007-4A52-9C31-5E2A6B1C0007](source,locked,title,readme) VALUES(
''' How often each word of a text occurs, by word.
Function CountWords(text)
  Dim counts, word
  Set counts = CreateObject("Scripting.Dictionary")
  counts.CompareMode = vbTextCompare
  For Each word In Split(text, " ")
    If word <> "" Then
      If counts.Exists(word) Then
        counts(word) = counts(word) + 1
      Else
        counts.Add word, 1
      End If
    End If
  Next
  Set CountWords = counts
End Function

Sub Main()
  Dim counts, word
  Set counts = CountWords("open valve Open pump close valve")
  For Each word In counts.Keys
    Ext.Print word & ": " & counts(word)
  Next
End Sub
',
True,'Bank\Dictionary\Count words',
'CountWords(text) counts how often each word occurs in a text with a Scripting.Dictionary (the words compared without regard to letter case) and gives the dictionary; its Keys and Items are the words and their counts.');

-- Error Handling
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0008-4A52-9C31-5E2A6B1C0008',True,'Error Handling');
CREATE TABLE [7B0D2F10-0008-4A52-9C31-5E2A6B1C0008](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0008-4A52-9C31-5E2A6B1C0008](source,locked,title,readme) VALUES(
''' Divides a by b into result; False (and the error printed) when it fails.
Function TryDivide(a, b, result)
  On Error Resume Next
  result = a / b
  If Err.Number <> 0 Then
    Ext.Print "Error " & Err.Number & ": " & Err.Description
    Err.Clear
    TryDivide = False
  Else
    TryDivide = True
  End If
  On Error GoTo 0
End Function

Sub Main()
  Dim result
  If TryDivide(10, 4, result) Then Ext.Print "10 / 4 = " & result
  If Not TryDivide(1, 0, result) Then Ext.Print "1 / 0 failed as expected"
End Sub
',
True,'Bank\Error Handling\Try a step',
'TryDivide(a, b, result) runs a step that may fail under On Error Resume Next, gives False with the error''s number and description printed when it failed, and clears the error so that later steps start clean. On Error GoTo 0 turns the normal error handling back on before the function returns.');

-- Other Scripts
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0009-4A52-9C31-5E2A6B1C0009',True,'Other Scripts');
CREATE TABLE [7B0D2F10-0009-4A52-9C31-5E2A6B1C0009](prg_id COUNTER(1) PRIMARY KEY,source MEMO,locked YESNO,version TEXT(50),title TEXT(150),readme MEMO,attribute LONG,reserve TEXT(50));
INSERT INTO [7B0D2F10-0009-4A52-9C31-5E2A6B1C0009](source,locked,title,readme) VALUES(
''' Prints the position of every script of the project.
Sub ListScripts()
  Dim n
  Ext.Print "Project: " & Mgr.Path & Mgr.FileName
  For n = 1 To Mgr.Count
    If IsObject(Mgr.Script(n)) Then Ext.Print "Script " & n & " of " & Mgr.Count
  Next
End Sub

Sub Main()
  ListScripts
End Sub
',
True,'Bank\Other Scripts\List the project scripts',
'ListScripts prints every script of the project with its position. Mgr.Count is the number of scripts and Mgr.Script(n) the n-th one in the order of the script list; Mgr.Script also takes a file name as shown in the list. Mgr.Path and Mgr.FileName tell where the project file is.');
