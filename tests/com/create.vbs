' Whether this cscript's bitness can create the object by its ProgID, and
' use it: prints "created: " and the sum 1 + 2, or "no object: " and the
' error number.
On Error Resume Next
Dim calc
Set calc = CreateObject("Corvelanth.MathOperator")
If Err.Number <> 0 Then
  WScript.Echo "no object: " & Err.Number
Else
  calc.FirstNum = "1"
  calc.SecondNum = "2"
  calc.Addtion
  WScript.Echo "created: " & calc.Result
End If
