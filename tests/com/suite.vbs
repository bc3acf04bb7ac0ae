' The MathOperator object as a script sees it: created by its ProgID and
' called late-bound.
'
'   cscript suite.vbs [full|binding]
'
' "binding" skips the checks of arithmetic results. Each failed check prints
' "FAIL - ..."; the last line is "vbscript suite: all passed" or a count.
Option Explicit

Dim failures, arithmetic
failures = 0
arithmetic = True
If WScript.Arguments.Count > 0 Then arithmetic = (WScript.Arguments(0) <> "binding")

Sub Fail(what)
  failures = failures + 1
  WScript.Echo "FAIL - " & what
End Sub

Sub Check(ok, what)
  If Not ok Then Fail what
End Sub

' Compares type and value, and shows both when they differ.
Sub CheckEqual(actual, expected, what)
  If TypeName(actual) <> TypeName(expected) Then
    Fail what & ": got " & TypeName(actual) & " " & actual & ", expected " & _
         TypeName(expected) & " " & expected
  ElseIf actual <> expected Then
    Fail what & ": got " & Shown(actual) & ", expected " & Shown(expected)
  End If
End Sub

' A value for a message: long texts shortened to their ends and length.
Function Shown(value)
  If Len(value) <= 80 Then
    Shown = "[" & value & "]"
  Else
    Shown = "[" & Left(value, 30) & "..." & Right(value, 30) & "] (" & Len(value) & " characters)"
  End If
End Function

Function NewCalc()
  Set NewCalc = CreateObject("Corvelanth.MathOperator")
End Function

' ---- A new object, About, the three tagged values.
Dim calc, about, lines
Set calc = NewCalc()
CheckEqual calc.ErrNum, CLng(0), "new object: ErrNum"
CheckEqual calc.ErrDescription, "", "new object: ErrDescription"
CheckEqual calc.ExpeledTime, CDbl(0), "new object: ExpeledTime"
CheckEqual calc.Result, "", "new object: Result"
CheckEqual TypeName(calc.ErrNum), "Long", "TypeName(ErrNum)"
CheckEqual TypeName(calc.ErrDescription), "String", "TypeName(ErrDescription)"
CheckEqual TypeName(calc.ExpeledTime), "Double", "TypeName(ExpeledTime)"
CheckEqual TypeName(calc.Result), "String", "TypeName(Result)"
about = calc.About
lines = Split(about, vbCrLf)
CheckEqual UBound(lines), CLng(3), "About has four lines"
Check InStr(about, "Corvelanth") > 0, "About names Corvelanth"
Check InStr(about, "0.2 beta") > 0, "About gives the version"
CheckEqual Right(about, 1), "!", "About ends in !"
CheckEqual calc.About, about, "About is the same every time"

' ---- Intake that is refused, and the record that keeps it.
calc.FirstNum = ""
CheckEqual calc.ErrNum, CLng(9), "FirstNum = """": ErrNum"
CheckEqual calc.ErrDescription, "Subscript out of range", "FirstNum = """": ErrDescription"
calc.SecondNum = "   "
CheckEqual calc.ErrNum, CLng(9), "SecondNum = spaces: ErrNum"
calc.FirstNum = "12"
CheckEqual calc.ErrNum, CLng(9), "a later intake leaves the record"
Check calc.ExpeledTime >= 0 And calc.ExpeledTime < 10, "ExpeledTime after an intake"
Dim other
Set other = NewCalc()
CheckEqual other.ErrNum, CLng(0), "another object has its own record"

' ---- The operands are write-only; unknown members do not exist.
Dim value
On Error Resume Next
value = calc.FirstNum
CheckEqual Err.Number, CLng(438), "reading FirstNum"
Err.Clear
value = calc.SecondNum
CheckEqual Err.Number, CLng(438), "reading SecondNum"
Err.Clear
calc.Addition
CheckEqual Err.Number, CLng(438), "calling Addition"
Err.Clear
calc.Multiply
calc.Division
CheckEqual Err.Number, CLng(0), "Multiply and Division raise nothing"
Err.Clear
On Error GoTo 0

CheckEqual TypeName(calc.Addtion), "Boolean", "TypeName(Addtion)"
'' Windows' TypeName asks the class information (IProvideClassInfo) and shows
' the class; Wine's shows the name of the type IDispatch::GetTypeInfo gives,
' the default interface.
Check TypeName(calc) = "MathOperator" Or TypeName(calc) = "_MathOperator2", _
      "TypeName(calc): " & TypeName(calc)
CheckEqual TypeName(calc.Subtraction), "Boolean", "TypeName(Subtraction)"

' ---- Arithmetic results.
Function Compute(first, second, operation)
  Dim c, ignored
  Set c = NewCalc()
  c.FirstNum = first
  c.SecondNum = second
  Select Case operation
    Case "+": ignored = c.Addtion
    Case "-": ignored = c.Subtraction
    Case "*": c.Multiply
    Case "/": c.Division
  End Select
  Compute = c.Result
  If c.ErrNum <> 0 Then Fail "ErrNum " & c.ErrNum & " after " & operation
End Function

Sub CheckComputes(first, second, operation, expected)
  CheckComputesAs first & " " & operation & " " & second, first, second, operation, expected
End Sub

Sub CheckComputesAs(label, first, second, operation, expected)
  CheckEqual Compute(first, second, operation), expected, label
End Sub

If arithmetic Then
  CheckComputes "12.5", "-0.25", "+", "+12.25"
  CheckComputes "-3", "-4", "+", "-7"
  CheckComputes "5", "-5", "+", "0"
  CheckComputes "99999999999999999999", "1", "+", "+100000000000000000000"
  CheckComputes "2", "7", "-", "-5"
  CheckComputes "3", "-4", "-", "+7"
  CheckComputes "12.5", "0.4", "*", "+5.00"
  CheckComputes "0.001", "0.001", "*", "+.000001"
  CheckComputes "-3", "7", "*", "-21"
  CheckComputes "1", "8", "/", "+.125"
  CheckComputes "-6", "-4", "/", "+1.5"
  CheckComputes "12.5", "0.05", "/", "+250"
  CheckComputes "5", "0", "/", "E"
  CheckComputes "0", "5", "/", "0"
  CheckComputes "2", "3", "/", "+." & String(9999, "6")

  ' Operand text as intake reads it.
  CheckComputes "-007.0100", "0", "+", "-7.01"
  CheckComputes "1,234.5", "0", "+", "+1234.5"
  CheckComputes "1e5", "0", "+", "+15"
  CheckComputes "  +3 ", "0", "+", "+3"
  CheckComputes vbTab & "-5", "0", "+", "+5"
  CheckComputes "1.2.3", "0", "+", "+1"
  CheckComputes 7, 5, "+", "+12"
  CheckComputesAs "Chr(0) & 7 + 0", Chr(0) & "7", "0", "+", "+7"
  ' (Characters beyond ASCII are checked from JScript: Wine's VBScript has
  ' no ChrW.)

  ' Numbers instead of texts: read exactly, without an exponent and in no
  ' locale's form.
  CheckComputesAs "1E+20 + 1", 1E+20, 1, "+", "+100000000000000000001"
  CheckComputesAs "0.0000001 + 0", 0.0000001, 0, "+", "+.0000001"
  CheckComputesAs "1.5 + 0", 1.5, 0, "+", "+1.5"
  CheckComputesAs "0.1 + 0.2", 0.1, 0.2, "+", "+.3"
  CheckComputesAs "1 / 3 + 0", 1 / 3, 0, "+", "+.3333333333333333"
  CheckComputesAs "2 ^ 53 + 1", 2 ^ 53, 1, "+", "+9007199254740993"
  CheckComputesAs "-2.5E-5 * 4", -2.5E-5, 4, "*", "-.000100"
  CheckComputesAs "CSng(0.1) + 0", CSng(0.1), 0, "+", "+.1"
  CheckComputesAs "CCur(1.5) + CCur(-0.0001)", CCur(1.5), CCur(-0.0001), "+", "+1.4999"
  CheckComputesAs "CByte(255) + CLng(-2147483648)", CByte(255), CLng(-2147483648), "+", _
                  "-2147483393"
  Dim number
  number = 1E+21
  CheckComputesAs "a variable holding 1E+21, + 0", number, 0, "+", "+1000000000000000000000"

  ' Booleans: True is -1.
  Dim done
  Set calc = NewCalc()
  calc.FirstNum = "1"
  calc.SecondNum = "2"
  done = calc.Addtion
  CheckEqual done, True, "Addtion gives True"
  CheckEqual CInt(done), -1, "True is -1"
  Set calc = NewCalc()
  CheckEqual calc.Addtion, False, "Addtion before any operand"
  CheckEqual calc.ErrNum, CLng(13), "Addtion before any operand: ErrNum"

  ' Repeated calls on the same operands give the same answers: Subtraction
  ' leaves the second operand's sign as it was set.
  Set calc = NewCalc()
  calc.FirstNum = "9"
  calc.SecondNum = "4"
  done = calc.Subtraction
  CheckEqual calc.Result, "+5", "9 - 4"
  done = calc.Subtraction
  CheckEqual calc.Result, "+5", "9 - 4, then Subtraction again"
  done = calc.Addtion
  CheckEqual calc.Result, "+13", "9 - 4, then Addtion"
  Check calc.ExpeledTime >= 0, "ExpeledTime after Result"
End If

' ---- The members of _MathOperator2, the default interface.
' RunNew calls one of them on a new object and gives Result (Compare: its
' number), ErrNum in err_num.
Dim err_num
Function RunNew(member, first, second, scale)
  Set calc = NewCalc()
  calc.FirstNum = first
  calc.SecondNum = second
  calc.DivisionScale = scale
  Select Case member
    Case "Compare": RunNew = calc.Compare
    Case "Remainder": calc.Remainder: RunNew = calc.Result
    Case "IntegerDivision": calc.IntegerDivision: RunNew = calc.Result
    Case "Power": calc.Power: RunNew = calc.Result
    Case "SquareRoot": calc.SquareRoot: RunNew = calc.Result
    Case "Division": calc.Division: RunNew = calc.Result
  End Select
  err_num = calc.ErrNum
End Function

Sub CheckNew(member, first, second, scale, expected, expected_err)
  Dim got, what
  what = member & "(" & first & ", " & second & ") at scale " & scale
  got = RunNew(member, first, second, scale)
  If arithmetic Then
    CheckEqual got, expected, what
    CheckEqual err_num, CLng(expected_err), what & ": ErrNum"
  End If
End Sub

Set calc = NewCalc()
CheckEqual calc.DivisionScale, CLng(9999), "DivisionScale of a new object"
CheckEqual TypeName(calc.DivisionScale), "Long", "TypeName(DivisionScale)"
calc.DivisionScale = -1
CheckEqual calc.ErrNum, CLng(5), "DivisionScale = -1: ErrNum"
CheckEqual calc.DivisionScale, CLng(9999), "DivisionScale = -1 changes nothing"
calc.DivisionScale = 100000001
CheckEqual calc.DivisionScale, CLng(9999), "DivisionScale = 100000001 changes nothing"
calc.DivisionScale = 100000000
CheckEqual calc.DivisionScale, CLng(100000000), "DivisionScale = 100000000"
On Error Resume Next
calc.DivisionScale = 1E+10
CheckEqual Err.Number, CLng(6), "DivisionScale = 1E+10: the argument overflows"
Err.Clear
On Error GoTo 0
Set calc = NewCalc()
CheckEqual calc.Compare, CLng(0), "Compare on a new object"
CheckEqual calc.ErrNum, CLng(13), "Compare on a new object: ErrNum"
calc.FirstNum = "3"
calc.SecondNum = "2"
CheckEqual TypeName(calc.Compare), "Long", "TypeName(Compare)"

CheckNew "Compare", "1.0", "1.00", 9999, CLng(0), 0
CheckNew "Compare", "-2", "1", 9999, CLng(-1), 0
CheckNew "Compare", "10", "9.99", 9999, CLng(1), 0
CheckNew "Remainder", "7.5", "2", 9999, "+1.5", 0
CheckNew "Remainder", "-7", "2", 9999, "-1", 0
CheckNew "Remainder", "5", "0", 9999, "E", 0
CheckNew "IntegerDivision", "-7.5", "2", 9999, "-3", 0
CheckNew "IntegerDivision", "100", "0", 9999, "E", 0
CheckNew "Power", "1.5", "3", 9999, "+3.375", 0
CheckNew "Power", "2", "-2", 4, "+.25", 0
CheckNew "Power", "0", "-1", 4, "E", 0
CheckNew "Power", "2", "2.5", 4, "", 5
CheckNew "Power", "2", "1000000000000", 4, "", 6
CheckNew "SquareRoot", "2", "0", 4, "+1.4142", 0
CheckNew "SquareRoot", "-4", "0", 4, "", 5
CheckNew "Division", "2", "3", 4, "+.6666", 0
CheckNew "Division", "1", "8", 9999, "+.125", 0

If failures = 0 Then
  WScript.Echo "vbscript suite: all passed"
Else
  WScript.Echo "vbscript suite: " & failures & " checks failed"
End If
