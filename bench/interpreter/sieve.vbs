' The sieve of Eratosthenes over the numbers up to one million.
Function Sieve(n)
  Dim composite(), i, j, count
  ReDim composite(n)
  count = 0
  For i = 2 To n
    If Not composite(i) Then
      count = count + 1
      For j = i * i To n Step i
        composite(j) = True
      Next
    End If
  Next
  Sieve = count
End Function

Ext.Print Sieve(1000000)
