' String work on a text of about 1.4 MB: UCase, Replace, Split, Join, InStr, Mid.
Function TextWork()
  Dim text, upper, replaced, parts, joined, pos, found, dashes, i
  text = "the quick brown fox jumps over the lazy dog "
  Do While Len(text) < 1000000
    text = text & text
  Loop
  upper = UCase(text)
  replaced = Replace(upper, "FOX", "CAT")
  parts = Split(replaced, " ")
  joined = Join(parts, "-")
  found = 0
  pos = InStr(1, joined, "CAT")
  Do While pos > 0
    found = found + 1
    pos = InStr(pos + 3, joined, "CAT")
  Loop
  dashes = 0
  For i = 1 To Len(joined) Step 7
    If Mid(joined, i, 1) = "-" Then dashes = dashes + 1
  Next
  TextWork = Len(joined) + UBound(parts) + 1 + found + dashes
End Function

Ext.Print TextWork()
