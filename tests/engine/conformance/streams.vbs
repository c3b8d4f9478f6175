' Text streams on devices: written in place, every failure reported.
On Error Resume Next
Dim fso, f
Set fso = CreateObject("Scripting.FileSystemObject")
Sub Report(label)
  Ext.Print label & ": " & Err.Number
  Err.Clear
End Sub
Set f = fso.CreateTextFile("/dev/null", True)
f.WriteLine "gone"
f.Close
Report "write to /dev/null"
Ext.Print "/dev/null is still no regular file: " & Not fso.FileExists("/dev/null")
Set f = fso.OpenTextFile("/dev/full", 8)
Report "open /dev/full for appending"
f.Write "x"
Report "append to /dev/full"
f.WriteLine "y"
Report "append a line to /dev/full"
f.Close
Report "close after appending"
Set f = fso.OpenTextFile("/dev/full", 2)
f.Write "x"
Report "write to /dev/full"
f.Close
Report "close after writing"
f.Write "x"
Report "write after close"
Set f = fso.OpenTextFile("/dev/full", 2)
f.Write "never closed"
Set f = Nothing
Report "stream dropped without Close"
