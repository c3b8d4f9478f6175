/*
 * Recursive-descent parser that turns the lexer's tokens into an ast::Module or a single
 * standalone expression. A Parser holds the token vector and a cursor; module level dispatches to
 * procedures, classes, visibility declarations and statements, statements recurse into blocks, and
 * expressions use precedence climbing over kBinaryOperators with Not and the signs handled as
 * prefixes. Shared state steers this: module_ receives procedures even when written inside
 * top-level blocks, inProcedure_ tells whether such a Sub is allowed, singleLine_ counts open
 * one-line If branches so that Else ends a statement, and depth_ bounds recursion. Every syntax
 * error is a CompileError with a number and the current token's line; parseIf catches one to retry
 * a different reading.
 */
#include "engine/language/Parser.h"

#include <algorithm>

#include "engine/language/Lexer.h"
#include "engine/language/ScriptError.h"

namespace tarvix::script {
namespace {

using namespace ast;

// Nesting deeper than this is refused as "Out of memory" instead of
// exhausting the C++ stack of the recursive passes over the tree.
constexpr int kMaxNesting = 200;
// Bounds the height that measured() computes for an expression tree; going over gives 1001.
constexpr int kMaxExpressionDepth = 1000;

// Binding strength, loosest first. Not and the signs are prefixes whose
// operands reach down to the level just above their own.
enum Level : int {
  ImpLevel = 1,
  EqvLevel,
  XorLevel,
  OrLevel,
  AndLevel,
  // No binary operator has this level; it marks where parseBinary starts operands with parseNot,
  // so Not binds looser than the comparisons.
  NotLevel,
  CompareLevel,
  ConcatLevel,
  AddLevel,
  ModLevel,
  IntDivLevel,
  MultiplyLevel,
};

struct BinaryOperator {
  const char* symbol;  // nullptr for the operators written as a keyword
  Keyword keyword;
  BinaryOp op;
  int level;
};

// Scanned in order by binaryOperatorAt; the first entry matching the token wins.
constexpr BinaryOperator kBinaryOperators[] = {
    {nullptr, Keyword::Imp, BinaryOp::Imp, ImpLevel},
    {nullptr, Keyword::Eqv, BinaryOp::Eqv, EqvLevel},
    {nullptr, Keyword::Xor, BinaryOp::Xor, XorLevel},
    {nullptr, Keyword::Or, BinaryOp::Or, OrLevel},
    {nullptr, Keyword::And, BinaryOp::And, AndLevel},
    {"=", Keyword::None, BinaryOp::Equal, CompareLevel},
    {"<>", Keyword::None, BinaryOp::NotEqual, CompareLevel},
    {"<", Keyword::None, BinaryOp::Less, CompareLevel},
    {">", Keyword::None, BinaryOp::Greater, CompareLevel},
    {"<=", Keyword::None, BinaryOp::LessEqual, CompareLevel},
    {">=", Keyword::None, BinaryOp::GreaterEqual, CompareLevel},
    {nullptr, Keyword::Is, BinaryOp::Is, CompareLevel},
    {"&", Keyword::None, BinaryOp::Concat, ConcatLevel},
    {"+", Keyword::None, BinaryOp::Add, AddLevel},
    {"-", Keyword::None, BinaryOp::Subtract, AddLevel},
    {nullptr, Keyword::Mod, BinaryOp::Mod, ModLevel},
    {"\\", Keyword::None, BinaryOp::IntDivide, IntDivLevel},
    {"*", Keyword::None, BinaryOp::Multiply, MultiplyLevel},
    {"/", Keyword::None, BinaryOp::Divide, MultiplyLevel},
};

// nullptr for a token that is no binary operator, which ends parseBinary's loop.
const BinaryOperator* binaryOperatorAt(const Token& t) {
  for (const BinaryOperator& o : kBinaryOperators)
    if (o.symbol ? t.isOp(o.symbol) : t.is(o.keyword)) return &o;
  return nullptr;
}

class Parser {
 public:
  explicit Parser(std::vector<Token> tokens) : toks_(std::move(tokens)) {}

  // module_ points at the module being built so that parseBlock can append procedures found inside
  // top-level blocks.
  Module parseModule() {
    Module module;
    module_ = &module;
    skipNewlines();
    while (cur().kind != TokenKind::EndOfFile) {
      parseTopLevel(module);
      skipNewlines();
    }
    return module;
  }

  // The text must be one expression and nothing else; any token left before the end gives 1025.
  ExprPtr parseStandaloneExpression() {
    skipNewlines();
    ExprPtr e = parseExpr();
    skipNewlines();
    if (cur().kind != TokenKind::EndOfFile) fail(1025);
    return e;
  }

 private:
  // ---- token helpers ----
  const Token& cur() const { return toks_[pos_]; }
  // Lookahead past the end yields the last token, so peeking never reads outside the vector.
  const Token& peekTok(size_t ahead = 1) const {
    size_t p = pos_ + ahead;
    return p < toks_.size() ? toks_[p] : toks_.back();
  }
  // The cursor never moves past the last token, so cur() keeps returning the end token once
  // reached.
  void advance() {
    if (pos_ + 1 < toks_.size()) ++pos_;
  }
  [[noreturn]] void fail(int number) const { throw CompileError(number, cur().line); }
  bool accept(Keyword k) {
    if (!cur().is(k)) return false;
    advance();
    return true;
  }
  bool acceptOp(char16_t c) {
    if (!cur().isOp(c)) return false;
    advance();
    return true;
  }
  void expect(Keyword k, int number) {
    if (!accept(k)) fail(number);
  }
  void expectOp(char16_t c, int number) {
    if (!acceptOp(c)) fail(number);
  }
  void skipNewlines() {
    while (cur().kind == TokenKind::Newline) advance();
  }
  // Inside a one-line If branch, Else and ElseIf also end a statement, as in "If a Then b = 1 Else
  // b = 2".
  bool atStatementEnd() const {
    return cur().endsStatement() || (singleLine_ > 0 && (cur().is(Keyword::Else) || cur().is(Keyword::ElseIf)));
  }
  void endStatement() {
    if (!atStatementEnd()) fail(1025);
  }
  // Words that are keywords only in some places and names everywhere else.
  static bool isSoftKeyword(Keyword k) {
    return k == Keyword::Property || k == Keyword::Default || k == Keyword::Error || k == Keyword::Explicit ||
           k == Keyword::Step;
  }
  // Soft keywords count as names, so a variable may be called Step or Property.
  bool atName() const {
    return cur().kind == TokenKind::Identifier && (cur().keyword == Keyword::None || isSoftKeyword(cur().keyword));
  }
  // "Property Get/Let/Set" starts a property procedure; "Property" alone is a name.
  bool atPropertyProcedure() const {
    return cur().is(Keyword::Property) &&
           (peekTok().is(Keyword::Get) || peekTok().is(Keyword::Let) || peekTok().is(Keyword::Set));
  }
  bool atProcedure() const { return cur().is(Keyword::Sub) || cur().is(Keyword::Function) || atPropertyProcedure(); }
  // A name that may be declared: an identifier that is not a reserved word.
  QString expectName() {
    if (!atName()) fail(1010);
    QString n = cur().text;
    advance();
    return n;
  }
  // After '.', keywords are member names too (Err.Raise, obj.Step).
  QString expectMemberName() {
    if (cur().kind != TokenKind::Identifier) fail(1010);
    QString n = cur().text;
    advance();
    return n;
  }

  // Counts the nesting of blocks, statements, expressions and prefixes; past kMaxNesting it gives
  // 1001, and the count is released when the guard's scope ends.
  struct DepthGuard {
    explicit DepthGuard(Parser& p) : parser(p) {
      if (++parser.depth_ > kMaxNesting) parser.fail(1001);
    }
    ~DepthGuard() { --parser.depth_; }
    Parser& parser;
  };

  // ---- module level ----
  void parseTopLevel(Module& module) {
    if (cur().is(Keyword::Option)) {
      advance();
      expect(Keyword::Explicit, 1002);
      module.optionExplicit = true;
      endStatement();
      return;
    }
    bool isPublic = true;
    bool hasVisibility = false;
    size_t start = pos_;
    if (cur().is(Keyword::Public) || cur().is(Keyword::Private)) {
      isPublic = cur().is(Keyword::Public);
      hasVisibility = true;
      advance();
    }
    // "Public Default Sub" at module level gives 1057; Default is allowed only on class members.
    if (hasVisibility && cur().is(Keyword::Default) && (peekTok().is(Keyword::Sub) || peekTok().is(Keyword::Function)))
      fail(1057);
    if (cur().is(Keyword::Sub) || cur().is(Keyword::Function)) {
      module.procedures.push_back(parseProcedure(isPublic, false));
      return;
    }
    // Property procedures exist only in classes: 1048 here.
    if (atPropertyProcedure()) fail(1048);
    if (cur().is(Keyword::Class)) {
      // A class cannot be marked Public or Private: 1002.
      if (hasVisibility) fail(1002);
      module.classes.push_back(parseClass());
      return;
    }
    if (hasVisibility) {
      module.topLevel.push_back(parseVisibilityDeclaration(isPublic));
      return;
    }
    pos_ = start;
    if (StmtPtr s = parseStatement()) module.topLevel.push_back(std::move(s));
    afterStatement();
  }

  // "Public x, y(3)" or "Private Const a = 1".
  StmtPtr parseVisibilityDeclaration(bool isPublic) {
    StmtPtr s;
    if (cur().is(Keyword::Const)) s = parseConst();
    else s = parseDimItems(Stmt::Kind::Dim, cur().line);
    s->isPublic = isPublic;
    afterStatement();
    return s;
  }

  // Consumes exactly one separator; the end of the text is also accepted, anything else gives
  // 1025.
  void afterStatement() {
    if (cur().kind == TokenKind::Newline) advance();
    else if (cur().kind != TokenKind::EndOfFile) fail(1025);
  }

  // Without ByVal a parameter keeps the Param default for byRef; "a()" marks an array parameter,
  // which takes no bounds.
  Procedure parseProcedure(bool isPublic, bool inClass) {
    Procedure proc;
    proc.line = cur().line;
    proc.isPublic = isPublic;
    Keyword endWord;
    if (accept(Keyword::Sub)) {
      proc.kind = Procedure::Kind::Sub;
      endWord = Keyword::Sub;
    } else if (accept(Keyword::Function)) {
      proc.kind = Procedure::Kind::Function;
      endWord = Keyword::Function;
    } else {
      expect(Keyword::Property, 1002);
      if (!inClass) fail(1048);
      endWord = Keyword::Property;
      if (accept(Keyword::Get)) proc.kind = Procedure::Kind::PropertyGet;
      else if (accept(Keyword::Let)) proc.kind = Procedure::Kind::PropertyLet;
      else if (accept(Keyword::Set)) proc.kind = Procedure::Kind::PropertySet;
      else fail(1049);
    }
    proc.name = expectName();
    if (acceptOp(u'(')) {
      if (!acceptOp(u')')) {
        do {
          Param p;
          if (accept(Keyword::ByVal)) p.byRef = false;
          else accept(Keyword::ByRef);
          p.name = expectName();
          if (acceptOp(u'(')) {
            expectOp(u')', 1006);
            p.isArray = true;
          }
          proc.params.push_back(p);
        } while (acceptOp(u','));
        expectOp(u')', 1006);
      }
    }
    // Property Let and Set must take at least one parameter: 1054.
    if ((proc.kind == Procedure::Kind::PropertyLet || proc.kind == Procedure::Kind::PropertySet) &&
        proc.params.empty())
      fail(1054);
    // "Sub S() x = 1 End Sub": the body may start on the header's line.
    if (cur().kind == TokenKind::Newline) advance();
    // Saved and restored so that the flag matches the enclosing context again after the body,
    // which parseBlock consults for nested Sub and Function.
    const bool wasInProcedure = inProcedure_;
    inProcedure_ = true;
    proc.body = parseBlock();
    inProcedure_ = wasInProcedure;
    // A missing or wrong End gives 1016 after Sub, 1015 after Function and 1050 after Property.
    if (!cur().is(Keyword::End)) fail(endWord == Keyword::Sub ? 1016 : endWord == Keyword::Function ? 1015 : 1050);
    proc.endLine = cur().line;
    advance();
    if (!accept(endWord)) fail(endWord == Keyword::Sub ? 1016 : endWord == Keyword::Function ? 1015 : 1050);
    if (!(inClass && cur().is(Keyword::End))) afterStatement();  // "... End Function End Class"
    return proc;
  }

  // Members are read until End Class; reaching the end of the text first gives 1014.
  ClassDecl parseClass() {
    ClassDecl cls;
    cls.line = cur().line;
    advance();  // Class
    cls.name = expectName();
    afterStatement();
    bool haveDefault = false;
    for (;;) {
      skipNewlines();
      if (cur().is(Keyword::End)) {
        advance();
        expect(Keyword::Class, 1047);
        afterStatement();
        return cls;
      }
      if (cur().kind == TokenKind::EndOfFile) fail(1014);
      bool isPublic = true;
      bool isDefault = false;
      if (cur().is(Keyword::Public)) {
        advance();
        // "Public Default" becomes a default-member mark only when Default is followed by more
        // than the end of the statement, '(', ',' or End, so "Public Default" alone or "Public
        // Default(3)" declares a field named Default.
        if (cur().is(Keyword::Default) && !peekTok().endsStatement() && !peekTok().isOp(u'(') &&
            !peekTok().isOp(u',') && !peekTok().is(Keyword::End)) {
          advance();
          isDefault = true;
        }
      } else if (cur().is(Keyword::Private)) {
        isPublic = false;
        advance();
      } else if (cur().is(Keyword::Default)) {
        fail(1057);
      }
      // Property in a class without Get, Let or Set gives 1049.
      if (cur().is(Keyword::Property) && !atPropertyProcedure()) fail(1049);
      if (atProcedure()) {
        Procedure proc = parseProcedure(isPublic, true);
        // A default Let or Set gives 1058 and a second default member gives 1052, both at the
        // procedure's line.
        if (isDefault) {
          if (proc.kind == Procedure::Kind::PropertyLet || proc.kind == Procedure::Kind::PropertySet)
            throw CompileError(1058, proc.line);
          if (haveDefault) throw CompileError(1052, proc.line);
          haveDefault = true;
          proc.isDefault = true;
        }
        cls.methods.push_back(std::move(proc));
        continue;
      }
      // Default on a field gives 1058.
      if (isDefault) fail(1058);
      // A field needs Dim or a preceding Public or Private; a bare "x" at class level gives 1024,
      // while "Public Dim x" is accepted.
      bool hadVisibility = pos_ > 0 && (toks_[pos_ - 1].is(Keyword::Public) || toks_[pos_ - 1].is(Keyword::Private));
      if (cur().is(Keyword::Dim)) advance();
      else if (!hadVisibility) fail(1024);
      StmtPtr s = cur().is(Keyword::Const) ? parseConst() : parseDimItems(Stmt::Kind::Dim, cur().line);
      s->isPublic = isPublic;
      cls.fields.push_back(std::move(s));
      // A field line may be followed directly by End Class on the same line.
      if (!cur().is(Keyword::End)) afterStatement();
    }
  }

  // ---- blocks and statements ----
  static bool endsBlock(const Token& t) {
    return t.kind == TokenKind::EndOfFile || t.is(Keyword::End) || t.is(Keyword::Loop) || t.is(Keyword::Next) ||
           t.is(Keyword::Wend) || t.is(Keyword::Else) || t.is(Keyword::ElseIf) || t.is(Keyword::Case);
  }

  // Returns at the closing token without consuming it.
  Block parseBlock() {
    DepthGuard guard(*this);
    Block block;
    for (;;) {
      skipNewlines();
      if (endsBlock(cur())) return block;
      // Applies only while parsing a module outside any procedure: such a Sub inside a top-level
      // If becomes a public module procedure.
      if ((cur().is(Keyword::Sub) || cur().is(Keyword::Function)) && module_ && !inProcedure_) {
        // A procedure written inside a block of top-level code is an ordinary procedure.
        module_->procedures.push_back(parseProcedure(true, false));
        continue;
      }
      // Any other declaration inside a block, including a Sub within a procedure or a Class, gives
      // 1024.
      if (cur().is(Keyword::Sub) || cur().is(Keyword::Function) || cur().is(Keyword::Class) ||
          atPropertyProcedure() || cur().is(Keyword::Option))
        fail(1024);
      if (StmtPtr s = parseStatement()) block.push_back(std::move(s));
      // "x = 1 End Sub": an End may follow a statement on the same line.
      if (!cur().is(Keyword::End)) afterStatement();
    }
  }

  // Dispatches on the first word; names, Me, soft keywords and a leading '.' go to
  // parseAssignOrCall.
  StmtPtr parseStatement() {
    DepthGuard guard(*this);
    const Token& t = cur();
    int line = t.line;
    if (t.kind == TokenKind::Identifier) {
      switch (t.keyword) {
        case Keyword::Dim: advance(); return parseDimItems(Stmt::Kind::Dim, line);
        case Keyword::Public:
        case Keyword::Private: {
          bool isPublic = t.is(Keyword::Public);
          advance();
          StmtPtr s = cur().is(Keyword::Const) ? parseConst() : parseDimItems(Stmt::Kind::Dim, line);
          s->isPublic = isPublic;
          return s;
        }
        // ReDim needs bounds on every item, so "ReDim a()" gives 1005.
        case Keyword::ReDim: {
          advance();
          bool preserve = accept(Keyword::Preserve);
          StmtPtr s = parseDimItems(Stmt::Kind::ReDim, line);
          s->preserve = preserve;
          for (const DimItem& item : s->items)
            if (item.bounds.empty()) fail(1005);
          return s;
        }
        case Keyword::Const: return parseConst();
        case Keyword::Erase: {
          advance();
          auto s = std::make_unique<Stmt>(Stmt::Kind::Erase, line);
          do {
            DimItem item;
            item.line = cur().line;
            item.name = expectName();
            s->items.push_back(std::move(item));
          } while (acceptOp(u','));
          return s;
        }
        case Keyword::If: return parseIf();
        case Keyword::Select: return parseSelect();
        case Keyword::For: return parseFor();
        case Keyword::Do: return parseDo();
        case Keyword::While: return parseWhile();
        case Keyword::With: return parseWith();
        case Keyword::Exit: return parseExit();
        case Keyword::On: return parseOnError();
        // The target is parsed as a statement head, so "Set x(1) = y" keeps its index and does not
        // swallow the '='.
        case Keyword::Set: {
          advance();
          auto s = std::make_unique<Stmt>(Stmt::Kind::Assign, line);
          s->isSet = true;
          s->target = parsePostfix(true);
          expectOp(u'=', 1011);
          s->value = parseExpr();
          return s;
        }
        case Keyword::Call: {
          advance();
          auto s = std::make_unique<Stmt>(Stmt::Kind::CallStmt, line);
          s->explicitCall = true;
          s->target = parsePostfix(false);
          // Only a name, member or call may follow Call: 1010 otherwise.
          if (s->target->kind != Expr::Kind::Name && s->target->kind != Expr::Kind::Member &&
              s->target->kind != Expr::Kind::Call)
            fail(1010);
          return s;
        }
        // Stop compiles to a statement that does nothing.
        case Keyword::Stop: advance(); return std::make_unique<Stmt>(Stmt::Kind::Nop, line);
        // parseTopLevel and parseBlock handle Option before this, so this is reached from places
        // such as a one-line If branch.
        case Keyword::Option: fail(1042);
        case Keyword::None:
        case Keyword::Me:
          return parseAssignOrCall();
        case Keyword::Nothing:  // "Nothing.Prop = 1" compiles and fails when it runs
          if (peekTok().isOp(u'.')) return parseAssignOrCall();
          fail(1024);
        default:
          if (isSoftKeyword(t.keyword) && !atPropertyProcedure()) return parseAssignOrCall();
          fail(1024);
      }
    }
    if (t.isOp(u'.')) return parseAssignOrCall();
    fail(1024);
  }

  // Parses the head once; a following '=' makes it an assignment, otherwise it is a call whose
  // arguments follow without parentheses.
  StmtPtr parseAssignOrCall() {
    int line = cur().line;
    ExprPtr target = parsePostfix(true);
    if (cur().isOp(u'=')) {
      advance();
      auto s = std::make_unique<Stmt>(Stmt::Kind::Assign, line);
      // Assigning to Me gives 1037.
      if (target->kind == Expr::Kind::Me) fail(1037);
      s->target = std::move(target);
      s->value = parseExpr();
      return s;
    }
    auto s = std::make_unique<Stmt>(Stmt::Kind::CallStmt, line);
    // A statement starting with a literal or a bare Me gives 1024.
    if (target->kind == Expr::Kind::Literal || target->kind == Expr::Kind::Me) fail(1024);
    s->target = std::move(target);
    // "F(1, 2)" as a statement: parentheses around several arguments need Call.
    if (s->target->kind == Expr::Kind::Call && s->target->args.size() > 1 && !s->target->parenthesized)
      throw CompileError(1044, line);
    if (!atStatementEnd()) {
      // A call already written with parentheses cannot take more arguments: "F(1) 2" gives 1025.
      if (s->target->kind == Expr::Kind::Call) fail(1025);
      do {
        // An empty argument, as in "S a, , b", is stored as nullptr.
        if (cur().isOp(u',')) s->args.push_back(nullptr);
        else s->args.push_back(parseExpr());
      } while (acceptOp(u','));
    }
    return s;
  }

  // "Dim a(2, 3), b()": bounds are kept as expressions, and "b()" is an array with no bounds.
  StmtPtr parseDimItems(Stmt::Kind kind, int line) {
    auto s = std::make_unique<Stmt>(kind, line);
    do {
      DimItem item;
      item.line = cur().line;
      item.name = expectName();
      if (acceptOp(u'(')) {
        item.isArray = true;
        if (!acceptOp(u')')) {
          do item.bounds.push_back(parseExpr());
          while (acceptOp(u','));
          expectOp(u')', 1006);
        }
      }
      s->items.push_back(std::move(item));
    } while (acceptOp(u','));
    return s;
  }

  // A Const value: a literal, maybe signed or in parentheses.
  static bool isLiteralConstant(const Expr& e) {
    if (e.kind == Expr::Kind::Literal) return true;
    return e.kind == Expr::Kind::Unary && e.unary != UnaryOp::Not && isLiteralConstant(*e.object);
  }

  StmtPtr parseConst() {
    auto s = std::make_unique<Stmt>(Stmt::Kind::Const, cur().line);
    advance();  // Const
    do {
      s->constNames << expectName();
      expectOp(u'=', 1011);
      s->constValues.push_back(parseExpr());
      if (!isLiteralConstant(*s->constValues.back())) fail(1045);
    } while (acceptOp(u','));
    return s;
  }

  // "... : End Sub" after a one-line If closes the block around it.
  bool closesEnclosingBlock(size_t ahead) const {
    return peekTok(ahead).is(Keyword::End) && !peekTok(ahead + 1).is(Keyword::If);
  }

  // Whether the statements just read ended with "End If".
  bool closedIf() const { return pos_ >= 2 && toks_[pos_ - 1].is(Keyword::If) && toks_[pos_ - 2].is(Keyword::End); }

  // Statements of a single-line If branch: "a : b : c" up to Else or the line end.
  Block parseInlineStatements() {
    Block block;
    ++singleLine_;
    for (;;) {
      if (cur().is(Keyword::End) && peekTok().is(Keyword::If)) {  // tolerated "... : End If"
        advance();
        advance();
        break;
      }
      if (StmtPtr s = parseStatement()) block.push_back(std::move(s));
      if (cur().is(Keyword::End) && peekTok().is(Keyword::If)) {  // "If a Then b Else c End If"
        advance();
        advance();
        break;
      }
      // A colon followed by another statement continues the branch; a colon before a line end,
      // Else, or the End of an enclosing block ends it.
      if (cur().kind == TokenKind::Newline && cur().isColon && !peekTok().endsStatement() &&
          !peekTok().is(Keyword::Else) && !closesEnclosingBlock(1)) {
        advance();
        continue;
      }
      // The colon in "If a Then b : Else c" is consumed so that parseIf sees the Else.
      if (cur().kind == TokenKind::Newline && cur().isColon && peekTok().is(Keyword::Else)) advance();
      break;
    }
    --singleLine_;
    return block;
  }

  // Three shapes: a block If when Then ends the line, a one-line If when statements follow Then,
  // and "If c Then :" at a line end, tried first as a block.
  StmtPtr parseIf() {
    int line = cur().line;
    advance();  // If
    auto s = std::make_unique<Stmt>(Stmt::Kind::If, line);
    IfBranch first;
    first.line = line;
    // Kept so that a failed block reading can restart at the condition.
    const size_t conditionStart = pos_;
    first.condition = parseExpr();
    expect(Keyword::Then, 1017);
    // Set by the lexer only for a colon directly followed by a line end.
    if (cur().kind == TokenKind::Newline && cur().hasColon && !cur().isColon) {
      // "If c Then :" at a line end: a block If when an End If follows, else an empty one-line If.
      const int singleLine = singleLine_;
      const bool inProcedure = inProcedure_;
      const size_t procedures = module_ ? module_->procedures.size() : 0;
      try {
        return parseIfBlock(std::move(s), std::move(first));
      } catch (const CompileError&) {
        // Undoes what the failed block attempt changed: the nesting flags, procedures it appended
        // to module_, and the cursor; the condition is then parsed again and the If is returned
        // with an empty body.
        singleLine_ = singleLine;
        inProcedure_ = inProcedure;
        if (module_) module_->procedures.resize(procedures);
        pos_ = conditionStart;
        s = std::make_unique<Stmt>(Stmt::Kind::If, line);
        first = IfBranch();
        first.line = line;
        first.condition = parseExpr();
        expect(Keyword::Then, 1017);
      }
      s->branches.push_back(std::move(first));
      return s;
    }
    if (cur().kind == TokenKind::Newline && cur().isColon) advance();  // "If c Then : a" is a one-line If
    // Anything after Then on the same line makes this a one-line If.
    if (cur().kind != TokenKind::Newline && cur().kind != TokenKind::EndOfFile) {
      first.body = parseInlineStatements();
      s->branches.push_back(std::move(first));
      if (accept(Keyword::Else)) {
        IfBranch other;
        other.line = line;
        // "If a Then b Else" is allowed with an empty Else branch.
        if (!atStatementEnd()) other.body = parseInlineStatements();
        s->branches.push_back(std::move(other));
      }
      // At the outermost one-line If, a colon left unconsumed gives 1025 unless an enclosing
      // block's End follows it.
      if (singleLine_ == 0 && cur().kind == TokenKind::Newline && cur().isColon && !closesEnclosingBlock(1)) fail(1025);
      return s;
    }
    return parseIfBlock(std::move(s), std::move(first));
  }

  // Reads the block branches: the first body, any ElseIf branches, an optional Else, then End If.
  StmtPtr parseIfBlock(StmtPtr s, IfBranch first) {
    first.body = parseBlock();
    s->branches.push_back(std::move(first));
    for (;;) {
      if (cur().is(Keyword::ElseIf)) {
        IfBranch b;
        b.line = cur().line;
        advance();
        b.condition = parseExpr();
        expect(Keyword::Then, 1017);
        if (cur().kind == TokenKind::Newline) b.body = parseBlock();
        else {
          // An ElseIf whose body starts on its own line: either "End If" closes the whole If on
          // that line, or the following lines are appended to the same branch, so "ElseIf c Then x
          // = 1" followed by "y = 2" puts both statements in it.
          b.body = parseInlineStatements();
          if (closedIf()) {  // "ElseIf c Then x = 3 End If"
            s->branches.push_back(std::move(b));
            return s;
          }
          if (!cur().endsStatement()) fail(1025);
          b.body.reserve(b.body.size());
          Block rest = parseBlock();
          for (auto& r : rest) b.body.push_back(std::move(r));
        }
        s->branches.push_back(std::move(b));
        continue;
      }
      if (cur().is(Keyword::Else)) {
        IfBranch b;
        b.line = cur().line;
        advance();
        b.body = parseBlock();
        s->branches.push_back(std::move(b));
        // After Else only End may follow; a later ElseIf or Else gives 1012.
        if (!cur().is(Keyword::End)) fail(1012);
      }
      break;
    }
    if (!cur().is(Keyword::End)) fail(1014);
    advance();
    expect(Keyword::If, 1012);
    return s;
  }

  // Each clause is a list of tests: a value, a range "1 To 5", or "Is" with a comparison; Case
  // Else must be last.
  StmtPtr parseSelect() {
    int line = cur().line;
    advance();  // Select
    expect(Keyword::Case, 1021);
    auto s = std::make_unique<Stmt>(Stmt::Kind::Select, line);
    s->value = parseExpr();
    afterStatement();
    skipNewlines();
    while (cur().is(Keyword::Case)) {
      CaseClause clause;
      clause.line = cur().line;
      advance();
      if (accept(Keyword::Else)) {
        clause.isElse = true;
      } else {
        do {
          CaseClause::Test test;
          if (accept(Keyword::Is)) {
            test.kind = CaseClause::Test::Kind::Is;
            test.compare = comparisonOperator();
            // Parsed at ConcatLevel, so the value stops before another comparison or a logical
            // operator: in "Case Is > 5" the value is 5.
            test.value = parseBinary(ConcatLevel);
          } else {
            test.value = parseExpr();
            if (accept(Keyword::To)) {
              test.kind = CaseClause::Test::Kind::Range;
              test.upper = parseExpr();
            }
          }
          clause.tests.push_back(std::move(test));
        } while (acceptOp(u','));
      }
      // "Case 1  x = 2": the first statement may follow on the same line.
      if (cur().kind == TokenKind::Newline) advance();
      clause.body = parseBlock();
      bool wasElse = clause.isElse;
      s->cases.push_back(std::move(clause));
      if (wasElse) break;
    }
    // A Case after Case Else gives 1002; any other missing End gives 1014.
    if (!cur().is(Keyword::End)) fail(cur().is(Keyword::Case) ? 1002 : 1014);
    advance();
    expect(Keyword::Select, 1022);
    return s;
  }

  // A comparison written with symbols ("Is" is not one here).
  BinaryOp comparisonOperator() {
    const BinaryOperator* o = binaryOperatorAt(cur());
    if (!o || o->level != CompareLevel || !o->symbol) fail(1002);
    advance();
    return o->op;
  }

  // For Each takes a plain name as loop variable; For takes a name, start, limit and an optional
  // Step.
  StmtPtr parseFor() {
    int line = cur().line;
    advance();  // For
    if (accept(Keyword::Each)) {
      auto s = std::make_unique<Stmt>(Stmt::Kind::ForEach, line);
      s->target = std::make_unique<Expr>(Expr::Kind::Name, cur().line);
      s->target->name = expectName();
      expect(Keyword::In, 1046);
      s->value = parseExpr();
      afterLoopHeader();
      s->body = parseBlock();
      closeNext();
      return s;
    }
    auto s = std::make_unique<Stmt>(Stmt::Kind::For, line);
    s->target = std::make_unique<Expr>(Expr::Kind::Name, cur().line);
    s->target->name = expectName();
    expectOp(u'=', 1011);
    s->value = parseExpr();
    expect(Keyword::To, 1013);
    s->limit = parseExpr();
    if (accept(Keyword::Step)) s->step = parseExpr();
    afterLoopHeader();
    s->body = parseBlock();
    closeNext();
    return s;
  }

  // The header must end the line or be followed by a colon, as both are Newline tokens; anything
  // else gives 1025.
  void afterLoopHeader() {
    if (cur().kind != TokenKind::Newline) fail(1025);
    advance();
  }

  // Next may be followed by one plain name, which is not compared with the loop variable.
  void closeNext() {
    if (!cur().is(Keyword::Next)) fail(1020);
    advance();
    if (cur().kind == TokenKind::Identifier && cur().keyword == Keyword::None) advance();
  }

  // The condition may come after Do or after Loop but not both: 1025 for both.
  StmtPtr parseDo() {
    int line = cur().line;
    advance();  // Do
    auto s = std::make_unique<Stmt>(Stmt::Kind::DoLoop, line);
    if (cur().is(Keyword::While) || cur().is(Keyword::Until)) {
      s->untilLoop = cur().is(Keyword::Until);
      advance();
      s->value = parseExpr();
    }
    afterLoopHeader();
    s->body = parseBlock();
    if (!accept(Keyword::Loop)) fail(1019);
    if (cur().is(Keyword::While) || cur().is(Keyword::Until)) {
      if (s->value) fail(1025);
      s->conditionFirst = false;
      s->untilLoop = cur().is(Keyword::Until);
      advance();
      s->value = parseExpr();
    }
    return s;
  }

  // Any other closing word gives 1018.
  StmtPtr parseWhile() {
    int line = cur().line;
    advance();
    auto s = std::make_unique<Stmt>(Stmt::Kind::While, line);
    s->value = parseExpr();
    afterLoopHeader();
    s->body = parseBlock();
    if (!accept(Keyword::Wend)) fail(1018);
    return s;
  }

  // End without With after it gives 1029.
  StmtPtr parseWith() {
    int line = cur().line;
    advance();
    auto s = std::make_unique<Stmt>(Stmt::Kind::With, line);
    s->target = parseExpr();
    afterLoopHeader();
    s->body = parseBlock();
    if (!cur().is(Keyword::End)) fail(1014);
    advance();
    expect(Keyword::With, 1029);
    return s;
  }

  // The Exit kind is not checked against the enclosing construct here; an unknown word after Exit
  // gives 1039.
  StmtPtr parseExit() {
    auto s = std::make_unique<Stmt>(Stmt::Kind::Exit, cur().line);
    advance();
    if (accept(Keyword::Do)) s->exit = ExitKind::Do;
    else if (accept(Keyword::For)) s->exit = ExitKind::For;
    else if (accept(Keyword::Sub)) s->exit = ExitKind::Sub;
    else if (accept(Keyword::Function)) s->exit = ExitKind::Function;
    else if (accept(Keyword::Property)) s->exit = ExitKind::Property;
    else fail(1039);
    return s;
  }

  // Only "On Error Resume Next" and "On Error GoTo 0" are accepted; any other form or number gives
  // 1002.
  StmtPtr parseOnError() {
    int line = cur().line;
    advance();  // On
    expect(Keyword::Error, 1002);
    if (accept(Keyword::Resume)) {
      expect(Keyword::Next, 1002);
      return std::make_unique<Stmt>(Stmt::Kind::OnErrorResumeNext, line);
    }
    expect(Keyword::GoTo, 1002);
    if (cur().kind != TokenKind::Integer || cur().number != 0) fail(1002);
    advance();
    return std::make_unique<Stmt>(Stmt::Kind::OnErrorGoto0, line);
  }

  // ---- expressions ----
  ExprPtr binary(BinaryOp op, ExprPtr left, ExprPtr right, int line) {
    auto e = std::make_unique<Expr>(Expr::Kind::Binary, line);
    e->binary = op;
    e->object = std::move(left);
    e->right = std::move(right);
    return measured(std::move(e));
  }

  // Long operator or member chains make deep trees without deep recursion
  // while parsing; their height is bounded here.
  ExprPtr measured(ExprPtr e) {
    int below = 0;
    if (e->object) below = e->object->depth;
    if (e->right) below = std::max(below, e->right->depth);
    for (const ExprPtr& a : e->args)
      if (a) below = std::max(below, a->depth);
    e->depth = below + 1;
    if (e->depth > kMaxExpressionDepth) fail(1001);
    return e;
  }

  ExprPtr parseExpr() {
    DepthGuard guard(*this);
    return parseBinary(ImpLevel);
  }

  // Binary operators by precedence climbing: an operand (with its Not or sign
  // prefix where the level admits one), then every operator of minLevel or a
  // tighter level, each joining to the left.
  ExprPtr parseBinary(int minLevel) {
    // Above NotLevel operands start at parseUnary; a Not there is still reached through
    // parsePrimary, as in "a = Not b".
    ExprPtr left = minLevel <= NotLevel ? parseNot() : parseUnary();
    while (const BinaryOperator* o = binaryOperatorAt(cur())) {
      if (o->level < minLevel) break;
      int line = cur().line;
      advance();
      left = binary(o->op, std::move(left), parseBinary(o->level + 1), line);
    }
    return left;
  }
  // Not's operand is another Not or a comparison-level expression: "Not a = b" is Not (a = b),
  // while "Not a And b" is (Not a) And b.
  ExprPtr parseNot() {
    if (cur().is(Keyword::Not)) {
      DepthGuard guard(*this);
      auto e = std::make_unique<Expr>(Expr::Kind::Unary, cur().line);
      advance();
      e->unary = UnaryOp::Not;
      e->object = parseNot();
      return measured(std::move(e));
    }
    return parseBinary(CompareLevel);
  }
  // A sign binds tighter than '^': -3 ^ 2 is 9, and 2 ^ -1 is 0.5.
  ExprPtr parseUnary() { return parsePower(); }
  // Powers group to the left: 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2, which is 64.
  ExprPtr parsePower() {
    ExprPtr left = parseSigned();
    while (cur().isOp(u'^')) {
      int line = cur().line;
      advance();
      left = binary(BinaryOp::Power, std::move(left), parseSigned(), line);
    }
    return left;
  }
  ExprPtr parseSigned() {
    if (cur().isOp(u'-') || cur().isOp(u'+')) {
      DepthGuard guard(*this);
      auto e = std::make_unique<Expr>(Expr::Kind::Unary, cur().line);
      e->unary = cur().isOp(u'-') ? UnaryOp::Negate : UnaryOp::Plus;
      advance();
      e->object = parseSigned();
      return measured(std::move(e));
    }
    return parsePostfix(false);
  }

  // Empty places become nullptr: "F(, 2)" has a null first argument and "F(1,)" a null last one.
  std::vector<ExprPtr> parseArgList() {
    // current token is '('
    advance();
    std::vector<ExprPtr> args;
    if (acceptOp(u')')) return args;
    do {
      if (cur().isOp(u',') || cur().isOp(u')')) args.push_back(nullptr);
      else args.push_back(parseExpr());
    } while (acceptOp(u','));
    expectOp(u')', 1006);
    return args;
  }

  // A primary followed by ".name" and "(args)" parts. At the head of a
  // statement, a "(" whose group is followed by more expression text (as in
  // "MsgBox (a) & b") starts the first argument instead of an argument list.
  ExprPtr parsePostfix(bool statementHead) {
    DepthGuard guard(*this);
    ExprPtr e = parsePrimary();
    for (;;) {
      // A dot with space before it is not joined to e; within a With block "Print .Name" then
      // passes the member as an argument.
      if (cur().isOp(u'.') && !cur().spaceBefore) {
        // A literal followed by a member dot, such as "\"s\".Length", gives 1025; Nothing is
        // allowed so that it fails only when run.
        if (e->kind == Expr::Kind::Literal && e->literal.kind != Literal::Kind::Nothing) fail(1025);
        int line = cur().line;
        advance();
        auto m = std::make_unique<Expr>(Expr::Kind::Member, line);
        m->name = expectMemberName();
        m->object = std::move(e);
        e = measured(std::move(m));
        continue;
      }
      // A '(' after a literal is never a call, and after a parenthesised expression only when that
      // expression is a name or member.
      if (cur().isOp(u'(') && e->kind != Expr::Kind::Literal && (!e->parenthesized || isCallee(*e))) {
        size_t open = pos_;
        int line = cur().line;
        auto args = parseArgList();
        // For "MsgBox (a) & b" the argument list [a] is followed by '&', so the cursor returns to
        // '(' and the caller parses "(a) & b" as the first argument; '=', '.' and '(' keep the
        // call, as in "a(1) = 2".
        if (statementHead && !atStatementEnd() && !cur().isOp(u'=') && !cur().isOp(u'.') && !cur().isOp(u'(')) {
          pos_ = open;
          return e;
        }
        auto c = std::make_unique<Expr>(Expr::Kind::Call, line);
        c->object = std::move(e);
        c->args = std::move(args);
        e = measured(std::move(c));
        continue;
      }
      return e;
    }
  }

  // "(F)(1)": a parenthesised name or member is still called by what follows.
  static bool isCallee(const Expr& e) { return e.kind == Expr::Kind::Name || e.kind == Expr::Kind::Member; }

  // Consumes the current token.
  ExprPtr literal(Literal::Kind kind, double number = 0, QString text = {}) {
    auto e = std::make_unique<Expr>(Expr::Kind::Literal, cur().line);
    e->literal.kind = kind;
    e->literal.number = number;
    e->literal.text = std::move(text);
    advance();
    return e;
  }

  ExprPtr parsePrimary() {
    const Token& t = cur();
    switch (t.kind) {
      case TokenKind::Integer:
        return literal(t.isLong ? Literal::Kind::Long : Literal::Kind::Integer, t.number);
      case TokenKind::Double: return literal(Literal::Kind::Double, t.number);
      case TokenKind::String: return literal(Literal::Kind::String, 0, t.text);
      case TokenKind::Date: return literal(Literal::Kind::Date, t.number);
      case TokenKind::Identifier:
        switch (t.keyword) {
          case Keyword::None: {
            auto e = std::make_unique<Expr>(Expr::Kind::Name, t.line);
            e->name = t.text;
            advance();
            return e;
          }
          // True is stored as -1 and False as 0.
          case Keyword::True: return literal(Literal::Kind::Boolean, -1);
          case Keyword::False: return literal(Literal::Kind::Boolean, 0);
          case Keyword::Empty: return literal(Literal::Kind::Empty);
          case Keyword::Null: return literal(Literal::Kind::Null);
          case Keyword::Nothing: return literal(Literal::Kind::Nothing);
          case Keyword::Me: {
            auto e = std::make_unique<Expr>(Expr::Kind::Me, t.line);
            advance();
            return e;
          }
          case Keyword::New: {
            auto e = std::make_unique<Expr>(Expr::Kind::New, t.line);
            advance();
            e->name = expectName();
            return e;
          }
          // Lets Not appear as an operand at any level, as in "a * Not b".
          case Keyword::Not: return parseNot();
          default:
            if (isSoftKeyword(t.keyword)) {
              auto e = std::make_unique<Expr>(Expr::Kind::Name, t.line);
              e->name = t.text;
              advance();
              return e;
            }
            fail(1023);
        }
      case TokenKind::Operator:
        if (t.isOp(u'(')) {
          advance();
          ExprPtr e = parseExpr();
          expectOp(u')', 1006);
          // The mark is read by parsePostfix for calls and by parseAssignOrCall for the 1044 rule.
          e->parenthesized = true;
          return e;
        }
        // A leading dot makes a member with no object, for use inside With.
        if (t.isOp(u'.')) {
          int line = t.line;
          advance();
          auto m = std::make_unique<Expr>(Expr::Kind::Member, line);
          m->name = expectMemberName();
          return m;
        }
        if (t.isOp(u'-') || t.isOp(u'+')) return parseUnary();
        fail(1023);
      default: fail(1023);
    }
  }

  std::vector<Token> toks_;
  Module* module_ = nullptr;  // the module being parsed, where nested procedures go
  // True while a procedure body is being parsed; parseBlock uses it to tell nested Sub or Function
  // declarations apart.
  bool inProcedure_ = false;
  size_t pos_ = 0;
  // Depth of one-line If branches being parsed; non-zero makes Else and ElseIf end statements.
  int singleLine_ = 0;
  // Current nesting counted by DepthGuard, checked against kMaxNesting.
  int depth_ = 0;
};

}  // namespace

// Lexer errors and parser errors both reach the caller as CompileError.
ast::Module parseModule(const QString& source) { return Parser(tokenize(source)).parseModule(); }

ast::ExprPtr parseExpressionText(const QString& source) {
  return Parser(tokenize(source)).parseStandaloneExpression();
}

}  // namespace tarvix::script
