' Byte strings: ChrB makes one byte and the byte functions count bytes, so a
' String of an odd number of bytes exists; & joins such Strings byte by byte.
Dim one, two, three, built, i, r
one = ChrB(65)
Ext.Print LenB(one) & " " & Len(one) & " " & AscB(one)
two = ChrB(65) & ChrB(66)
Ext.Print LenB(two) & " " & Len(two) & " " & Hex(AscW(two))
three = two & ChrB(67)
Ext.Print LenB(three) & " " & AscB(RightB(three, 1)) & " " & LenB(MidB(three, 2)) & " " & AscB(MidB(three, 2))

' LeftB, RightB and MidB cut "abc" (61 00 62 00 63 00) at any byte; cut at
' even bytes the parts are whole characters again.
Ext.Print LenB("abc") & " " & LenB(LeftB("abc", 3)) & " " & AscB(RightB("abc", 3)) & " " & _
  LenB(MidB("abc", 2, 3)) & " " & AscB(MidB("abc", 3))
Ext.Print LeftB("abc", 4) & " " & MidB("abc", 3, 2) & " " & RightB("abc", 2)
Ext.Print LeftB("abc", 3) & RightB("abc", 3)
Ext.Print InStrB(three, ChrB(67)) & " " & InStrB("abc", "c")

' A byte string built one byte at a time.
built = ""
For i = 1 To 5
  built = built & ChrB(47 + i)
Next
Ext.Print LenB(built) & " " & AscB(MidB(built, 5, 1)) & " " & LenB(LeftB(built, 4) & RightB(built, 1))

On Error Resume Next
r = ChrB(256)
Ext.Print "ChrB(256): " & Err.Number
