' Counting the words of a 200,000-word text with Split and a Dictionary.
Function WordCount(n)
  Dim names, parts(), i, seed, text, words, counts, w, best
  names = Array("alpha", "bravo", "charlie", "delta", "echo", "foxtrot", "golf", "hotel", _
                "india", "juliet", "kilo", "lima", "mike", "november", "oscar", "papa")
  ReDim parts(n - 1)
  seed = 7
  For i = 0 To n - 1
    seed = (seed * 1309 + 13849) Mod 65536
    parts(i) = names(seed Mod 16) & (seed \ 16 Mod 50)
  Next
  text = Join(parts, " ")

  words = Split(text, " ")
  Set counts = CreateObject("Scripting.Dictionary")
  For Each w In words
    If counts.Exists(w) Then
      counts(w) = counts(w) + 1
    Else
      counts.Add w, 1
    End If
  Next
  best = 0
  For Each w In counts.Keys
    If counts(w) > best Then best = counts(w)
  Next
  WordCount = counts.Count & " " & best
End Function

Ext.Print WordCount(200000)
