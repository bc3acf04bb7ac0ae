// The MathOperator object from JScript, through new ActiveXObject.
//
//   cscript suite.js [full|binding]
//
// "binding" skips the checks of arithmetic results. Each failed check prints
// "FAIL - ..."; the last line is "jscript suite: all passed" or a count.
var failures = 0;
var arithmetic = !(WScript.Arguments.length > 0 && WScript.Arguments(0) == "binding");

function check(ok, what) {
  if (!ok) {
    failures++;
    WScript.Echo("FAIL - " + what);
  }
}

function checkEqual(actual, expected, what) {
  check(typeof actual === typeof expected && actual === expected,
        what + ": got " + typeof actual + " " + actual + ", expected " + typeof expected + " " +
        expected);
}

var calc = new ActiveXObject("Corvelanth.MathOperator");
checkEqual(calc.ErrNum, 0, "ErrNum");
checkEqual(calc.ErrDescription, "", "ErrDescription");
checkEqual(calc.ExpeledTime(), 0, "ExpeledTime");
check(calc.About().indexOf("Corvelanth") >= 0, "About names Corvelanth");
calc.FirstNum = "";
checkEqual(calc.ErrNum, 9, "FirstNum = '': ErrNum");
checkEqual(calc.ErrDescription, "Subscript out of range", "FirstNum = '': ErrDescription");
var threw = false;
try {
  var operand = calc.FirstNum;
} catch (e) {
  threw = true;
  // 438 (object doesn't support this property) as Windows reports it; Wine
  // passes DISP_E_MEMBERNOTFOUND on as it is.
  check(e.number == 0x800A01B6 - 0x100000000 || e.number == 0x80020003 - 0x100000000,
        "reading FirstNum: error number " + e.number);
}
check(threw, "reading FirstNum throws");
checkEqual(typeof calc.Addtion(), "boolean", "Addtion gives a boolean");

if (arithmetic) {
  calc = new ActiveXObject("Corvelanth.MathOperator");
  calc.FirstNum = "12.5";
  calc.SecondNum = "-0.25";
  checkEqual(calc.Addtion(), true, "Addtion");
  checkEqual(calc.Result(), "+12.25", "12.5 + -0.25");
  calc.FirstNum = "1";
  calc.SecondNum = "8";
  calc.Division();
  checkEqual(calc.Result(), "+.125", "1 / 8");
  calc.Multiply();
  checkEqual(calc.Result(), "+8", "1 * 8");

  // Numbers instead of texts: read exactly, without an exponent and in no
  // locale's form.
  var numbers = [
    [1e21, 1, "+1000000000000000000001"],
    [1e20, 0, "+100000000000000000000"],
    [0.1, 0.2, "+.3"],
    [1 / 3, 0, "+.3333333333333333"],
    [-1.5, 0, "-1.5"],
    [2147483647, 1, "+2147483648"],
    [Math.pow(2, 53), 1, "+9007199254740993"],
    [1e-7, 0, "+.0000001"],
    [-2.5e-5, 0, "-.000025"]
  ];
  for (var n = 0; n < numbers.length; n++) {
    calc = new ActiveXObject("Corvelanth.MathOperator");
    calc.FirstNum = numbers[n][0];
    calc.SecondNum = numbers[n][1];
    calc.Addtion();
    checkEqual(calc.Result(), numbers[n][2], numbers[n][0] + " + " + numbers[n][1]);
  }

  // Characters beyond ASCII never count as digits, signs or points, not even
  // a lone surrogate whose low byte is one.
  var u = String.fromCharCode;
  var operands = [
    [u(0x131) + "5", "+5"],           // low byte "1"
    [u(0xD831) + "2", "+2"],          // lone high surrogate, low byte "1"
    [u(0xDC2D) + "5", "+5"],          // lone low surrogate, low byte "-"
    [u(0xD820) + "-7", "+7"],         // low byte " ": not trimmed
    ["1" + u(0xD82E) + "5", "+15"],   // low byte ".": no point
    [u(0xD83D, 0xDE00) + "4", "+4"],  // a surrogate pair
    [u(0xFF11) + "3", "+3"]           // a fullwidth digit is no digit
  ];
  for (var i = 0; i < operands.length; i++) {
    calc = new ActiveXObject("Corvelanth.MathOperator");
    calc.FirstNum = operands[i][0];
    calc.SecondNum = "0";
    calc.Addtion();
    checkEqual(calc.Result(), operands[i][1], "operand " + i + " + 0");
  }
}

// The members of _MathOperator2, the default interface.
calc = new ActiveXObject("Corvelanth.MathOperator");
checkEqual(calc.DivisionScale, 9999, "DivisionScale of a new object");
calc.DivisionScale = -1;
checkEqual(calc.ErrNum, 5, "DivisionScale = -1: ErrNum");
checkEqual(calc.DivisionScale, 9999, "DivisionScale = -1 changes nothing");
calc.DivisionScale = 12;
checkEqual(calc.DivisionScale, 12, "DivisionScale = 12");
checkEqual(calc.Compare(), 0, "Compare on a new object");
checkEqual(calc.ErrNum, 13, "Compare on a new object: ErrNum");
// [member, first, second, scale, Result (Compare: its number), ErrNum]
var members = [
  ["Compare", "1.0", "1.00", 9999, 0, 0],
  ["Compare", "-2", "1", 9999, -1, 0],
  ["Compare", "10", "9.99", 9999, 1, 0],
  ["Remainder", "7.5", "2", 9999, "+1.5", 0],
  ["Remainder", "5", "0", 9999, "E", 0],
  ["IntegerDivision", "-7.5", "2", 9999, "-3", 0],
  ["Power", "1.5", "3", 9999, "+3.375", 0],
  ["Power", "2", "-2", 4, "+.25", 0],
  ["Power", "2", "2.5", 4, "", 5],
  ["SquareRoot", "2", "0", 4, "+1.4142", 0],
  ["SquareRoot", "-4", "0", 4, "", 5],
  ["Division", "2", "3", 4, "+.6666", 0]
];
for (var k = 0; k < members.length; k++) {
  var c = members[k];
  calc = new ActiveXObject("Corvelanth.MathOperator");
  calc.FirstNum = c[1];
  calc.SecondNum = c[2];
  calc.DivisionScale = c[3];
  var got = c[0] == "Compare" ? calc.Compare() : (calc[c[0]](), calc.Result());
  var what = c[0] + "(" + c[1] + ", " + c[2] + ") at scale " + c[3];
  if (arithmetic) {
    checkEqual(got, c[4], what);
    checkEqual(calc.ErrNum, c[5], what + ": ErrNum");
  }
}

WScript.Echo(failures == 0 ? "jscript suite: all passed" : "jscript suite: " + failures +
             " checks failed");
