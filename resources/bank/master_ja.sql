-- The Japanese master bank: the same snippets with Japanese names and readmes.
-- The build turns the schema and this file into scriptbank_master_ja.mdb.
INSERT INTO info(item_name,item_value) VALUES('version','1.0');

-- Shared Variables
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0001-4A52-9C31-5E2A6B1C0001',True,'共有変数');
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
True,'Bank\共有変数\値を待つ',
'WaitForVar(n, wanted, timeoutMs) は Vars(n) が wanted になるまで待って True を返します。先に timeoutMs ミリ秒が過ぎたときは False を返します。50 ミリ秒ごとに調べ、その間は Ext.Delay でほかのスクリプトに処理を譲ります。

ほかのスクリプトや操作パネルを待つときに使います:
  If Not WaitForVar(3, True, 5000) Then Ext.Print "応答なし"
Main で両方の結果を示します。');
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
True,'Bank\共有変数\変化に応じて処理する',
'WatchVar(n, rounds) は Vars(n).Changed を指定回数調べ、変数が書き込まれるたびに新しい値で OnChange を呼びます。Changed を False に戻すと変化を処理済みにします (Vars イベントのディスパッチャと同じやり方です)。

OnChange を自分の処理に置き換えてください。スクリプトが動く間ずっと見張るには回数のループの代わりに Do ... Loop を使います。');

-- Data Sheet
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0002-4A52-9C31-5E2A6B1C0002',True,'データ シート');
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
True,'Bank\データ シート\1 行を書き込む',
'PutRow(row, values) は配列の要素をデータ シート ("Csv") の 1 行に、1 列目から書き込みます。Csv.TextMatrix(行, 列) は 1 つのセルを読み書きします。もう一方の角と 2 つの区切り文字を渡すと範囲全体をテキストで読み取ります。

Main は見出し行とデータ行を書き込み、その範囲を CSV テキストで表示します。');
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
True,'Bank\データ シート\列を合計する',
'ColumnSum(col, firstRow, lastRow) はデータ シートの 1 列の数値を合計します。数値でないセルは飛ばします。Csv.ValueMatrix で範囲をまとめて読むので、セルを 1 つずつ読むよりずっと速く動きます。');

-- Operation Panel
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0003-4A52-9C31-5E2A6B1C0003',True,'操作パネル');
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
True,'Bank\操作パネル\ページを表示する',
'ShowPanelPage(page) は操作パネル ("Pnl") を指定のページにして表示します。パネルが実行モードの間 Pnl.Mode は 1 です。パネルを閉じるには Pnl.Hide を呼びます。');

-- Files and Folders
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0004-4A52-9C31-5E2A6B1C0004',True,'ファイルとフォルダ');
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
True,'Bank\ファイルとフォルダ\ログ ファイルに追記する',
'AppendLine(path, text) はテキスト ファイルの末尾に 1 行を追加します。ファイルがなければ作ります (OpenTextFile のモード 8、作成 True)。ReadAllText(path) はファイルの内容全体を返します。

Main は一時フォルダのファイルに 2 行を書き、内容を表示してからファイルを削除します。');
INSERT INTO [7B0D2F10-0004-4A52-9C31-5E2A6B1C0004](source,locked,title,readme) VALUES(
''' Prints the files of a folder whose extension matches ("" for every file),
'' then how many there were, also when there were none.
Sub ListFiles(folder, extension)
  Dim fso, file, count, kind
  Set fso = CreateObject("Scripting.FileSystemObject")
  If Not fso.FolderExists(folder) Then
    Ext.Print "フォルダがありません: " & folder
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
  Ext.Print folder & " の " & kind & "ファイル: " & count & " 個"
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
True,'Bank\ファイルとフォルダ\フォルダのファイルを一覧する',
'ListFiles(folder, extension) はフォルダ内で拡張子が一致する (大文字と小文字を区別しない) ファイルの名前とサイズを表示します。拡張子が空ならすべてのファイルを表示します。最後の行に一致したファイルの数を表示するので、該当するファイルがないフォルダでも結果がわかります。

Main は一時フォルダの中に専用のフォルダを作ってテキスト ファイルを 1 つ置き、それを一覧してからフォルダを削除します。');

-- Text
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0005-4A52-9C31-5E2A6B1C0005',True,'テキスト');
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
True,'Bank\テキスト\CSV の行を分ける',
'SplitFields(line) はカンマ区切りの 1 行をフィールドの配列に分け、各フィールドの前後の空白を取り除きます。カンマを含む引用符付きのフィールドには対応しません。"12, 5.5, OK" のような簡単な行に使います。');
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
True,'Bank\テキスト\数値を桁そろえする',
'PadLeft(value, width, fill) は値のテキストを左側から指定の幅まで埋めて返します。PadLeft(7, 3, "0") は "007" です。幅より長いテキストはそのままです。');

-- Dates and Timers
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0006-4A52-9C31-5E2A6B1C0006',True,'日付とタイマー');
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
True,'Bank\日付とタイマー\タイム スタンプ',
'TimeStamp(when) は日付と時刻を yyyy-mm-dd hh:nn:ss の形 (先頭のゼロ付き) にします。時刻順に並ぶログの行やファイル名に使います。');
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
True,'Bank\日付とタイマー\一定間隔で実行する',
'EveryInterval(ms, times) は Tick を指定回数、ms ミリ秒ごとに呼びます。Timer で測るので Tick 自体にかかる時間は積み重なりません。Tick を自分の処理に置き換え、スクリプトが動く間ずっと続けるには Do ... Loop を使います。');

-- Dictionary
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0007-4A52-9C31-5E2A6B1C0007',True,'辞書');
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
True,'Bank\辞書\単語を数える',
'CountWords(text) は Scripting.Dictionary を使って、テキスト中の各単語の出現回数を数えます (大文字と小文字は区別しません)。返す Dictionary の Keys と Items が単語とその回数です。');

-- Error Handling
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0008-4A52-9C31-5E2A6B1C0008',True,'エラー処理');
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
True,'Bank\エラー処理\処理を試す',
'TryDivide(a, b, result) は失敗するかもしれない処理を On Error Resume Next の下で実行し、失敗したときはエラー番号と説明を表示して False を返します。後の処理に影響しないようエラーはクリアします。戻る前に On Error GoTo 0 で通常のエラー処理に戻します。');

-- Other Scripts
INSERT INTO category(cat_guid,locked,name) VALUES('7B0D2F10-0009-4A52-9C31-5E2A6B1C0009',True,'ほかのスクリプト');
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
True,'Bank\ほかのスクリプト\プロジェクトのスクリプトを一覧する',
'ListScripts はプロジェクトのすべてのスクリプトを位置とともに表示します。Mgr.Count はスクリプトの数、Mgr.Script(n) はスクリプト一覧の順で n 番目のスクリプトです。Mgr.Script には一覧に表示されるファイル名も渡せます。Mgr.Path と Mgr.FileName はプロジェクト ファイルの場所を示します。');
