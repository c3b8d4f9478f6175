' Objects released while the script changes what releases them.
Class WritesBack
  Public Tag
  Private Sub Class_Terminate
    Ext.Print "terminate [" & Tag & "]"
    Set g = Nothing
  End Sub
End Class
Dim g
Set g = New WritesBack
g.Tag = "global set to Nothing"
Set g = Nothing
Ext.Print "g is Nothing: " & (g Is Nothing)
Set g = New WritesBack
g.Tag = "global replaced"
Set g = New WritesBack
Ext.Print "g is Nothing after replacing: " & (g Is Nothing)

Class Holder
  Public Item
End Class
Class ClearsField
  Private Sub Class_Terminate
    Ext.Print "terminate field item"
    Set h.Item = Nothing
  End Sub
End Class
Dim h
Set h = New Holder
Set h.Item = New ClearsField
Set h.Item = Nothing
Ext.Print "field is Nothing: " & (h.Item Is Nothing)

Class ClearsElement
  Private Sub Class_Terminate
    Ext.Print "terminate element"
    Set arr(1) = Nothing
  End Sub
End Class
Dim arr(2)
Set arr(1) = New ClearsElement
Set arr(1) = Nothing
Ext.Print "element is Nothing: " & (arr(1) Is Nothing)

Class Resizes
  Private Sub Class_Terminate
    Ext.Print "terminate resizes"
    ReDim a(2)
    a(0) = "from terminate"
  End Sub
End Class
Dim a
ReDim a(1)
Set a(0) = New Resizes
ReDim a(5)
Ext.Print "after ReDim: " & UBound(a) & " [" & a(0) & "]"
ReDim a(1)
Set a(1) = New Resizes
ReDim Preserve a(0)
Ext.Print "after ReDim Preserve: " & UBound(a) & " [" & a(0) & "]"

' A Dictionary changed by a Class_Terminate of one of its items.
Dim d
Class ChangesDictionary
  Public Name
  Private Sub Class_Terminate
    Ext.Print "terminate " & Name & ", count " & d.Count
    d.Add "added by " & Name, 1
    If d.Exists("other") Then d.Remove "other"
  End Sub
End Class
Function Item(name)
  Set Item = New ChangesDictionary
  Item.Name = name
End Function
Set d = CreateObject("Scripting.Dictionary")
d.Add "x", Item("removed")
d.Add "other", 2
d.Remove "x"
Ext.Print "after Remove: " & Join(d.Keys, ",")
d.RemoveAll
d.Add "y", Item("cleared")
d.Add "other", 3
d.RemoveAll
Ext.Print "after RemoveAll: " & Join(d.Keys, ",")
d.RemoveAll
Set d("z") = Item("replaced")
d("z") = 5
Ext.Print "after replacing: " & Join(d.Keys, ",") & " z=" & d("z")
d.RemoveAll

' Long chains are released without recursion.
Class Link
  Public NextLink
End Class
Dim head, i, node
Set head = Nothing
For i = 1 To 300000
  Set node = New Link
  Set node.NextLink = head
  Set head = node
Next
Set node = Nothing
Set head = Nothing
Ext.Print "object chain released"
d = Empty
For i = 1 To 300000
  d = Array(d)
Next
d = Empty
Ext.Print "array chain released"
Dim dict
Set dict = Nothing
For i = 1 To 1000000
  Set node = CreateObject("Scripting.Dictionary")
  node.Add "next", dict
  Set dict = node
Next
Set node = Nothing
Set dict = Nothing
Ext.Print "dictionary chain released"

' Class_Terminate nested far deeper than calls may nest.
Dim ended
ended = 0
Class Nested
  Public Inner
  Private Sub Class_Terminate
    ended = ended + 1
    Set Inner = Nothing
  End Sub
End Class
Set head = Nothing
For i = 1 To 500
  Set node = New Nested
  Set node.Inner = head
  Set head = node
Next
Set node = Nothing
Set head = Nothing
Ext.Print "nested terminators run: " & ended

' Cycles: collected while the script runs, and at its end.
Dim cycleEnds
cycleEnds = 0
Class Cycle
  Public Other
  Private Sub Class_Terminate
    cycleEnds = cycleEnds + 1
  End Sub
End Class
Dim p, q
For i = 1 To 30000
  Set p = New Cycle
  Set q = New Cycle
  Set p.Other = q
  Set q.Other = p
Next
Ext.Print "cycles collected while running: " & (cycleEnds > 50000)
Class Last
  Public Other
  Private Sub Class_Terminate
    Ext.Print "last cycle terminated at the end"
  End Sub
End Class
Set p = New Last
Set p.Other = New Cycle
Set p.Other.Other = p
Set p = Nothing
Set q = Nothing
