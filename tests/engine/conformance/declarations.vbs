Option Explicit
' Declarations that Option Explicit accepts.
Dim i
For i = 1 To 3
  Dim inLoop
  inLoop = inLoop & i
Next
Ext.Print "Dim in a loop: " & inLoop
ReDim undeclared(3)
undeclared(3) = "ReDim declares"
Ext.Print undeclared(3) & " " & UBound(undeclared)
Dim d()
ReDim Preserve d(2)
d(2) = "Preserve on Dim d()"
Ext.Print d(2)
Dim nested(1)
nested(0) = Array(1, 2)
nested(0)(1) = 5
Ext.Print "nested element: " & nested(0)(0) & nested(0)(1)
Dim grid(1, 1)
grid(0, 0) = "00" : grid(1, 0) = "10" : grid(0, 1) = "01" : grid(1, 1) = "11"
Dim cell, order
For Each cell In grid : order = order & cell & " " : Next
Ext.Print "For Each, first index fastest: " & order
ExecuteGlobal "Dim madeGlobal : madeGlobal = ""from ExecuteGlobal"""
Ext.Print madeGlobal
madeGlobal = "assigned after"
Ext.Print madeGlobal
Execute "Dim madeByExecute : madeByExecute = ""from Execute"""
Ext.Print madeByExecute
Ext.Print neverDeclared
