' Recursive quicksort of 100,000 pseudo-random numbers.
Sub QuickSort(a, lo, hi)
  Dim i, j, p, t
  i = lo
  j = hi
  p = a((lo + hi) \ 2)
  Do While i <= j
    Do While a(i) < p
      i = i + 1
    Loop
    Do While a(j) > p
      j = j - 1
    Loop
    If i <= j Then
      t = a(i)
      a(i) = a(j)
      a(j) = t
      i = i + 1
      j = j - 1
    End If
  Loop
  If lo < j Then QuickSort a, lo, j
  If i < hi Then QuickSort a, i, hi
End Sub

Function SortTest(n)
  Dim a(), i, seed, check
  ReDim a(n - 1)
  seed = 42
  For i = 0 To n - 1
    seed = (seed * 1309 + 13849) Mod 65536
    a(i) = seed
  Next
  QuickSort a, 0, n - 1
  check = 0
  For i = 0 To n - 1 Step 1000
    check = check + a(i)
  Next
  For i = 1 To n - 1
    If a(i - 1) > a(i) Then check = -1
  Next
  SortTest = check
End Function

Ext.Print SortTest(100000)
