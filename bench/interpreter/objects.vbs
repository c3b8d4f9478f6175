' 100,000 small objects linked into a chain, walked ten times reading fields.
Class Node
  Public Value
  Public NextNode
End Class

Function WalkChain(count, passes)
  Dim head, node, i, pass, total
  Set head = Nothing
  For i = 1 To count
    Set node = New Node
    node.Value = i Mod 7
    Set node.NextNode = head
    Set head = node
  Next
  total = 0
  For pass = 1 To passes
    Set node = head
    Do While Not node Is Nothing
      total = total + node.Value
      Set node = node.NextNode
    Loop
  Next
  WalkChain = total
End Function

Ext.Print WalkChain(100000, 10)
