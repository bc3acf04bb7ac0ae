' Numbers set into the operands, run under a locale whose decimal separator
' is a comma (deploy-tests.sh sets it): CStr shows 1.5 as "1,5", which the
' object must still read as 1.5. Prints "FAIL - ..." per failed check, then
' "numbers suite: all passed" or a count.
Option Explicit
Dim failures
failures = 0

Sub CheckSum(first, second, expected, what)
  Dim calc
  Set calc = CreateObject("Corvelanth.MathOperator")
  calc.FirstNum = first
  calc.SecondNum = second
  calc.Addtion
  If calc.Result <> expected Then
    failures = failures + 1
    WScript.Echo "FAIL - " & what & ": got " & calc.Result & ", expected " & expected
  End If
End Sub

If CStr(1.5) <> "1,5" Then
  failures = failures + 1
  WScript.Echo "FAIL - the locale's decimal separator is no comma: CStr(1.5) = " & CStr(1.5)
End If
CheckSum 1.5, 0, "+1.5", "1.5 + 0"
CheckSum 0.1, 0.2, "+.3", "0.1 + 0.2"
CheckSum CSng(2.25), CCur(-0.0001), "+2.2499", "CSng(2.25) + CCur(-0.0001)"
CheckSum 1E+20, 1, "+100000000000000000001", "1E+20 + 1"
CheckSum "1.5", "0", "+1.5", "the text 1.5 + 0"

If failures = 0 Then
  WScript.Echo "numbers suite: all passed"
Else
  WScript.Echo "numbers suite: " & failures & " checks failed"
End If
