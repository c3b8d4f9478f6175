' Scanning a text character by character with Mid and Asc, and for words with InStr.
Function Scan(repeats)
  Dim sentence, text, i, letters, digits, spaces, c, pos, found
  sentence = "In 1969, 3 astronauts flew 384400 km to the Moon and back again. "
  text = ""
  For i = 1 To repeats
    text = text & sentence
  Next
  letters = 0
  digits = 0
  spaces = 0
  For i = 1 To Len(text)
    c = Asc(Mid(text, i, 1))
    If (c >= 65 And c <= 90) Or (c >= 97 And c <= 122) Then
      letters = letters + 1
    ElseIf c >= 48 And c <= 57 Then
      digits = digits + 1
    ElseIf c = 32 Then
      spaces = spaces + 1
    End If
  Next
  found = 0
  pos = InStr(text, "Moon")
  Do While pos > 0
    found = found + 1
    pos = InStr(pos + 1, text, "Moon")
  Loop
  Scan = letters & " " & digits & " " & spaces & " " & found
End Function

Ext.Print Scan(20000)
