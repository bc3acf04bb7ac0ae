Attribute VB_Name = "Corvelanth"
' Corvelanth from VBA: a worked example.
'
' Import this module (VBA editor: File > Import File...) and run
' CorvelanthExample. It uses late binding, so it needs no reference; for
' early binding tick "Corvelanth: exact decimal arithmetic on numbers of any
' length" under Tools > References and declare
'     Dim calc As New Corvelanth.MathOperator
Option Explicit

' The exact result of First <op> Second, with op one of "+", "-", "*", "/",
' "\" (integer part of the quotient), "Mod" (remainder) or "^" (power, an
' integer exponent); raises the object's failure as a VBA error.
Public Function Calculate(ByVal First As String, ByVal Op As String, _
                          ByVal Second As String) As String
    Dim calc As Object
    Set calc = CreateObject("Corvelanth.MathOperator")
    calc.FirstNum = First
    calc.SecondNum = Second
    Select Case Op
        Case "+": calc.Addtion
        Case "-": calc.Subtraction
        Case "*": calc.Multiply
        Case "/": calc.Division
        Case "\": calc.IntegerDivision
        Case "Mod": calc.Remainder
        Case "^": calc.Power
        Case Else: Err.Raise 5, "Calculate", "Op must be +, -, *, /, \, Mod or ^"
    End Select
    If calc.ErrNum <> 0 Then Err.Raise calc.ErrNum, "Corvelanth", calc.ErrDescription
    Calculate = calc.Result
End Function

Public Sub CorvelanthExample()
    Dim report As String
    ' 0.1 + 0.2 is exactly 0.3 here, not 0.30000000000000004.
    report = "0.1 + 0.2 = " & Calculate("0.1", "+", "0.2") & vbCrLf
    ' Far beyond Double's 15 digits.
    report = report & "12345678901234567890 * 98765432109876543210 = " & _
             Calculate("12345678901234567890", "*", "98765432109876543210") & vbCrLf
    ' Quotients are exact when they end within 9999 fraction digits.
    report = report & "1 / 8 = " & Calculate("1", "/", "8") & vbCrLf
    report = report & "1 / 0 = " & Calculate("1", "/", "0") & vbCrLf
    ' Powers, remainders and integer quotients of any size (version 1.1).
    report = report & "2 ^ 100 = " & Calculate("2", "^", "100") & vbCrLf
    report = report & "2 ^ 100 Mod 97 = " & _
             Calculate(Calculate("2", "^", "100"), "Mod", "97") & vbCrLf
    report = report & "-7.5 \ 2 = " & Calculate("-7.5", "\", "2") & vbCrLf
    ' A square root to 50 fraction digits, and a comparison by value.
    Dim root As Object
    Set root = CreateObject("Corvelanth.MathOperator")
    root.FirstNum = "2"
    root.DivisionScale = 50
    root.SquareRoot
    report = report & "Sqr(2) = " & root.Result & vbCrLf
    root.FirstNum = "1.0"
    root.SecondNum = "1.00"
    report = report & "Compare(1.0, 1.00) = " & root.Compare & vbCrLf
    ' A failure is recorded, not raised, by the operation itself.
    Dim calc As Object
    Set calc = CreateObject("Corvelanth.MathOperator")
    calc.FirstNum = ""
    report = report & "FirstNum = """": ErrNum " & calc.ErrNum & ", " & calc.ErrDescription
    MsgBox report, vbInformation, "Corvelanth"
End Sub
