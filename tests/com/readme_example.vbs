Set calc = CreateObject("Corvelanth.MathOperator")
calc.FirstNum = "12.5"
calc.SecondNum = "-0.25"
calc.Addtion
WScript.Echo calc.Result
