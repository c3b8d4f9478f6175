/*
 * Generates the text of one script. program() writes a fixed Dim line and array first, then one to
 * three classes, one to three procedures, and a top-level block, so declarations come before the
 * statements that use them. expr, call, statement and simple call each other recursively, and
 * depth caps keep that recursion short. Every decision goes through choose(), which shares one
 * read position (pos_), so the order of the calls is what links each input byte to the choice it
 * makes.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace tarvix::fuzz {

// Builds a well-formed script from fuzzer bytes: each byte picks the next
// grammar choice (statements, expressions, procedures, classes, error
// handling), so small changes of the input give small changes of the program
// and every input is a program the parser accepts. Running out of bytes picks
// the first (simplest) choice everywhere.
class ProgramGenerator {
 public:
  // Only the pointer and size are kept, and bytes are read later while program() runs, so the
  // buffer must stay valid until then.
  ProgramGenerator(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // With no bytes every count is at its minimum: one class, one procedure and a top-level block of
  // two statements.
  QString program() {
    QStringList out;
    out << QStringLiteral("Dim v0, v1, v2, v3, ar, ob, k");
    out << QStringLiteral("ar = Array(1, \"two\", 3.5)");
    for (int i = 0, n = 1 + choose(3); i < n; ++i) out << classDecl(i);
    for (int i = 0, n = 1 + choose(3); i < n; ++i) out << procedure(i);
    out << block(0, 2 + choose(12));
    return out.join(u'\n') + u'\n';
  }

 private:
  // Each call with n > 1 takes one byte and returns a value in [0, n-1]; for example, byte 29 with
  // n = 12 gives 5. With n <= 1 no byte is read.
  int choose(int n) {
    if (n <= 1 || pos_ >= size_) return 0;
    return data_[pos_++] % n;
  }
  // The index comes from choose(), so it stays below items.size(), and it is 0 once the input is
  // used up.
  QString pick(std::initializer_list<const char*> items) {
    const int i = choose(static_cast<int>(items.size()));
    return QString::fromLatin1(*(items.begin() + i));
  }

  QString variable() { return pick({"v0", "v1", "v2", "v3", "k", "ar", "ob"}); }
  // Leaves out ar and ob, so plain assignments and loop counters never replace the array or the
  // object variable.
  QString scalarVariable() { return pick({"v0", "v1", "v2", "v3", "k"}); }
  // choose(7) - 2 gives integers from -2 to 4; with no bytes left it gives "-2".
  QString number() { return QString::number(choose(7) - 2); }

  // Cases 8 to 11 fall through to default, so a plain number is picked in five of twelve cases.
  QString literal() {
    switch (choose(12)) {
      case 0: return number();
      case 1: return QStringLiteral("\"s%1\"").arg(choose(4));
      case 2: return pick({"True", "False"});
      case 3: return pick({"Null", "Empty", "Nothing"});
      case 4: return pick({"2.5", "-0.5", "1E+20", "32767", "2147483647", "&HFFFF", "&h10&"});
      case 5: return pick({"#1/2/2003#", "#10:30:00 PM#"});
      case 6: return pick({"\"\"", "\"12\"", "\" 5\"", "\"#TRUE#\"", "\"&hff\""});
      case 7: return pick({"vbCrLf", "vbRed", "vbObjectError", "vbLong"});
      default: return number();
    }
  }

  // The argument is built before the case is chosen, so its bytes come first in the input.
  QString call(int depth) {
    const QString a = expr(depth + 1);
    switch (choose(24)) {
      case 0: return QStringLiteral("Len(%1)").arg(a);
      case 1: return QStringLiteral("Mid(%1, %2, %3)").arg(a, number(), number());
      case 2: return QStringLiteral("CStr(%1)").arg(a);
      case 3: return QStringLiteral("CLng(%1)").arg(a);
      case 4: return QStringLiteral("CDbl(%1)").arg(a);
      case 5: return QStringLiteral("Round(%1, %2)").arg(a, number());
      case 6: return QStringLiteral("UBound(%1)").arg(a);
      case 7: return QStringLiteral("Join(%1, \",\")").arg(a);
      case 8: return QStringLiteral("Split(%1, \"1\")").arg(a);
      case 9: return QStringLiteral("Replace(%1, \"s\", %2)").arg(a, expr(depth + 1));
      case 10: return QStringLiteral("InStr(%1, %2)").arg(a, expr(depth + 1));
      case 11: return QStringLiteral("TypeName(%1)").arg(a);
      case 12: return QStringLiteral("Array(%1, %2)").arg(a, expr(depth + 1));
      // Inner quotes are doubled so the expression fits inside the string literal passed to Eval.
      case 13: return QStringLiteral("Eval(\"%1\")").arg(QString(a).replace(u'"', QStringLiteral("\"\"")));
      case 14: return QStringLiteral("F%1(%2, %3)").arg(choose(3)).arg(a, expr(depth + 1));
      case 15: return QStringLiteral("ob.M(%1)").arg(a);
      case 16: return QStringLiteral("ob.P");
      case 17: return QStringLiteral("ar(%1)").arg(a);
      case 18: return QStringLiteral("DateAdd(\"d\", %1, %2)").arg(a, expr(depth + 1));
      case 19: return QStringLiteral("FormatNumber(%1, %2)").arg(a, number());
      case 20: return QStringLiteral("IsNumeric(%1)").arg(a);
      case 21: return QStringLiteral("ob(%1)").arg(a);
      case 22: return QStringLiteral("Err.Number");
      default: return QStringLiteral("Abs(%1)").arg(a);
    }
  }

  // Past depth 4 only a literal or a scalar variable is returned, which ends the recursion. Cases
  // 2 and 3 both give a binary operator, and 7 to 9 give a call.
  QString expr(int depth) {
    if (depth > 4) return choose(2) ? literal() : scalarVariable();
    switch (choose(10)) {
      case 0: return literal();
      case 1: return variable();
      case 2:
      case 3: {
        const QString op = pick({"+", "-", "*", "/", "\\", " Mod ", "^", "&", "=", "<>", "<", ">", "<=", ">=",
                                 " And ", " Or ", " Xor ", " Eqv ", " Imp "});
        // The parentheses set the order of evaluation whatever the operator's precedence. Word
        // operators carry their own spaces, so extra spaces can appear, and the script allows
        // them.
        return QStringLiteral("(%1 %2 %3)").arg(expr(depth + 1), op, expr(depth + 1));
      }
      case 4: return QStringLiteral("%1%2").arg(pick({"-", "Not ", "+"}), expr(depth + 1));
      case 5: return QStringLiteral("(%1 Is %2)").arg(pick({"ob", "Nothing"}), pick({"ob", "Nothing"}));
      case 6: return QStringLiteral("New C%1").arg(choose(3));
      default: return call(depth);
    }
  }

  // Two spaces for each nesting level.
  QString indent(int depth) const { return QString(depth * 2, u' '); }

  QString block(int depth, int count) {
    QStringList lines;
    for (int i = 0; i < count; ++i) lines << statement(depth);
    return lines.join(u'\n');
  }

  QString statement(int depth) {
    const QString in = indent(depth);
    // Past depth 3 only an assignment is produced, which caps how deep blocks nest.
    if (depth > 3) return in + QStringLiteral("%1 = %2").arg(scalarVariable(), expr(2));
    switch (choose(26)) {
      case 0:
      case 1: return in + QStringLiteral("%1 = %2").arg(scalarVariable(), expr(0));
      case 2: return in + QStringLiteral("Set ob = %1").arg(pick({"New C0", "New C1", "Nothing", "ob", "New RegExp"}));
      case 3: return in + QStringLiteral("Ext.Print %1").arg(expr(0));
      case 4:
        // %3 is the statement's own indent, reused so ElseIf, Else and End If line up with the If.
        return in + QStringLiteral("If %1 Then\n%2\n%3ElseIf %4 Then\n%5\n%3Else\n%6\n%3End If")
                        .arg(expr(1), block(depth + 1, choose(3)), in, expr(1), block(depth + 1, choose(2)),
                             block(depth + 1, choose(2)));
      // Only one-line statements can follow Then and Else in the one-line form, hence simple().
      case 5: return in + QStringLiteral("If %1 Then %2 Else %3").arg(expr(1), simple(), simple());
      case 6:
        // The step values include fractions, negative steps and a variable, and loopBody always
        // adds an increment of k.
        return in + QStringLiteral("For %1 = %2 To %3 Step %4\n%5\n%6Next")
                        .arg(scalarVariable(), expr(2), expr(2), pick({"1", "-1", "2", "0.5", "v1", "1/0"}),
                             loopBody(depth, "Exit For"), in);
      case 7:
        return in + QStringLiteral("For Each %1 In %2\n%3\n%4Next")
                        .arg(scalarVariable(), pick({"ar", "Array(1, 2)", "ob", "v0", "Split(\"a b\")"}),
                             loopBody(depth, "Exit For"), in);
      case 8:
        return in + QStringLiteral("Do %1 %2\n%3\n%4Loop").arg(pick({"While", "Until"}), expr(1), loopBody(depth, "Exit Do"), in);
      // k counts up in each body through loopBody, which gives this loop its exit condition.
      case 9: return in + QStringLiteral("Do\n%1\n%2Loop Until k > 3").arg(loopBody(depth, "Exit Do"), in);
      case 10:
        return in + QStringLiteral("Select Case %1\n%2Case %3, %4\n%5\n%2Case Is > %6\n%7\n%2Case Else\n%8\n%2End Select")
                        .arg(expr(1), in, literal(), literal(), block(depth + 1, choose(2)), literal(),
                             block(depth + 1, choose(2)), block(depth + 1, choose(2)));
      case 11: return in + QStringLiteral("With ob\n%1  .P = %2\n%1  v0 = .M(%3)\n%1End With").arg(in, expr(1), expr(1));
      case 12: return in + QStringLiteral("Call S%1(%2)").arg(choose(3)).arg(variable());
      // The bound comes from number(), so it ranges from -2 to 4.
      case 13: return in + QStringLiteral("ReDim %1ar(%2)").arg(pick({"", "Preserve "}), number());
      case 14: return in + QStringLiteral("ar(%1) = %2").arg(number(), expr(1));
      case 15: return in + pick({"On Error Resume Next", "On Error GoTo 0", "Err.Clear"});
      case 16: return in + QStringLiteral("Err.Raise %1").arg(pick({"5", "vbObjectError + 1", "13", "0", "&h10000&"}));
      // Execute takes the code as a string, so quotes in the generated statement are doubled.
      case 17: return in + QStringLiteral("Execute \"%1\"").arg(simple().replace(u'"', QStringLiteral("\"\"")));
      // %1 appears twice, so the Dim and the assignment name the same global.
      case 18: return in + QStringLiteral("ExecuteGlobal \"Dim g%1 : g%1 = %2\"").arg(choose(3)).arg(number());
      case 19: return in + QStringLiteral("Erase ar");
      case 20: return in + QStringLiteral("ob.P = %1").arg(expr(1));
      case 21: return in + QStringLiteral("ar = Array(%1, Array(%2, %3))").arg(expr(2), expr(2), expr(2));
      case 22: return in + QStringLiteral("ar(1)(0) = %1").arg(expr(1));
      // The whole loop sits on one line, with colons separating its statements.
      case 23: return in + QStringLiteral("While k < 3 : k = k + 1 : %1 : Wend").arg(simple());
      default: return in + simple();
    }
  }

  // A statement that fits on one line.
  QString simple() {
    // Each case gives text with no line breaks, so the result can sit inside one-line forms and
    // quoted strings.
    switch (choose(5)) {
      case 0: return QStringLiteral("%1 = %2").arg(scalarVariable(), expr(2));
      case 1: return QStringLiteral("Ext.Print %1").arg(expr(2));
      case 2: return QStringLiteral("S%1 %2").arg(choose(3)).arg(expr(2));
      case 3: return QStringLiteral("k = k + 1");
      default: return QStringLiteral("v0 = F%1(%2, k)").arg(choose(3)).arg(expr(2));
    }
  }

  // When the input is used up, choose(4) returns 0, so the exit statement is always added. It goes
  // before the increment of k.
  QString loopBody(int depth, const char* exitStatement) {
    QString body = block(depth + 1, choose(3));
    // The exit line is indented one level deeper than the loop header, like the body.
    if (choose(4) == 0) body += u'\n' + indent(depth + 1) + QLatin1String(exitStatement);
    return body + u'\n' + indent(depth + 1) + QStringLiteral("k = k + 1");
  }

  // choose(2) == 0 picks a Function, so with no bytes left a Function is generated.
  QString procedure(int index) {
    const bool function = choose(2) == 0;
    QString head = function ? QStringLiteral("Function F%1(x, ByVal y)").arg(index)
                            : QStringLiteral("Sub S%1(%2x)").arg(index).arg(pick({"", "ByVal ", "ByRef "}));
    QString body = block(1, choose(5));
    // The return value is assigned after the body, so it is set unless an Exit in the body comes
    // first.
    if (function) body += QStringLiteral("\n  F%1 = %2").arg(index).arg(expr(1));
    if (choose(3) == 0) body += QStringLiteral("\n  ") + (function ? QStringLiteral("Exit Function") : QStringLiteral("Exit Sub"));
    const QString tail = function ? QStringLiteral("End Function") : QStringLiteral("End Sub");
    // Missing procedures of the other kind are declared too, so every call has a target.
    const QString other = function ? QStringLiteral("Sub S%1(x)\nEnd Sub").arg(index)
                                   : QStringLiteral("Function F%1(x, y)\nEnd Function").arg(index);
    return head + u'\n' + body + u'\n' + tail + u'\n' + other;
  }

  // Class_Initialize is added only when choose(2) is nonzero, so it never appears once the input
  // is used up, while Class_Terminate appears when choose(3) is 0.
  QString classDecl(int index) {
    QStringList lines;
    lines << QStringLiteral("Class C%1").arg(index) << QStringLiteral("  Public P, Items(2)") << QStringLiteral("  Private hidden");
    if (choose(2)) lines << QStringLiteral("  Private Sub Class_Initialize()\n    hidden = %1\n  End Sub").arg(expr(2));
    // The terminator changes only its own object: assigning the very variable
    // whose release runs it would re-enter that release.
    if (choose(3) == 0)
      lines << QStringLiteral("  Private Sub Class_Terminate()\n    hidden = %1\n    Ext.Print P\n  End Sub").arg(literal());
    lines << QStringLiteral("  Public %1Function M(x)\n%2\n    M = %3\n  End Function")
                 .arg(pick({"", "Default "}), block(2, choose(3)), expr(1));
    // Q's Get and Let read and write the private field, so property access changes the object's
    // own state.
    lines << QStringLiteral("  Property Get Q() : Q = hidden : End Property");
    lines << QStringLiteral("  Property Let Q(v) : hidden = v : End Property");
    lines << QStringLiteral("End Class");
    return lines.join(u'\n');
  }

  const std::uint8_t* data_;
  std::size_t size_;
  // Index of the next unread byte; it only moves forward, by one for each choice made.
  std::size_t pos_ = 0;
};

}  // namespace tarvix::fuzz
