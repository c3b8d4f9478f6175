/*
 * Turns script source text into a flat vector of tokens for the parser: identifiers tagged with a
 * case-insensitive keyword, numeric, string and date literals, operators, and Newline tokens that
 * stand for both line ends and colons. One Lexer walks the text once, and step() dispatches on the
 * current character to a reader that advances pos_ and pushes a token stamped with the current
 * line. spaceBefore_ is state shared by those readers: blanks and line starts set it, push()
 * consumes it, and the member-dot and continuation rules depend on it. The list always ends with a
 * default Token carrying the last line number.
 */
#include "engine/language/Lexer.h"

#include <QHash>
#include <cmath>

#include "dispatch/DateSerial.h"
#include "engine/language/ScriptError.h"

namespace tarvix::script {
namespace {

Keyword keywordOf(const QString& word) {
  static const QHash<QString, Keyword> words = {
      {"and", Keyword::And},         {"byref", Keyword::ByRef},       {"byval", Keyword::ByVal},
      {"call", Keyword::Call},       {"case", Keyword::Case},         {"class", Keyword::Class},
      {"const", Keyword::Const},     {"default", Keyword::Default},   {"dim", Keyword::Dim},
      {"do", Keyword::Do},           {"each", Keyword::Each},         {"else", Keyword::Else},
      {"elseif", Keyword::ElseIf},   {"empty", Keyword::Empty},       {"end", Keyword::End},
      {"eqv", Keyword::Eqv},         {"erase", Keyword::Erase},       {"error", Keyword::Error},
      {"exit", Keyword::Exit},       {"explicit", Keyword::Explicit}, {"false", Keyword::False},
      {"for", Keyword::For},         {"function", Keyword::Function}, {"get", Keyword::Get},
      {"goto", Keyword::GoTo},       {"if", Keyword::If},             {"imp", Keyword::Imp},
      {"in", Keyword::In},           {"is", Keyword::Is},             {"let", Keyword::Let},
      {"loop", Keyword::Loop},       {"me", Keyword::Me},             {"mod", Keyword::Mod},
      {"new", Keyword::New},         {"next", Keyword::Next},         {"not", Keyword::Not},
      {"nothing", Keyword::Nothing}, {"null", Keyword::Null},         {"on", Keyword::On},
      {"option", Keyword::Option},   {"or", Keyword::Or},             {"preserve", Keyword::Preserve},
      {"private", Keyword::Private}, {"property", Keyword::Property}, {"public", Keyword::Public},
      {"redim", Keyword::ReDim},     {"resume", Keyword::Resume},     {"select", Keyword::Select},
      {"set", Keyword::Set},         {"step", Keyword::Step},         {"stop", Keyword::Stop},
      {"sub", Keyword::Sub},         {"then", Keyword::Then},         {"to", Keyword::To},
      {"true", Keyword::True},       {"until", Keyword::Until},       {"wend", Keyword::Wend},
      {"while", Keyword::While},     {"with", Keyword::With},         {"xor", Keyword::Xor},
  };
  // The lookup lowercases the word, so "DIM", "Dim" and "dim" give the same keyword; any word not
  // in the table gives Keyword::None.
  return words.value(word.toLower(), Keyword::None);
}

bool isIdentStart(QChar c) { return c.isLetter(); }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_'; }
// Besides space and tab, the no-break space, form feed and vertical tab are blanks; line ends are
// not, because they become Newline tokens.
bool isBlank(QChar c) { return c == u' ' || c == u'\t' || c == QChar(0xA0) || c == u'\f' || c == u'\v'; }

class Lexer {
 public:
  explicit Lexer(const QString& source) : src_(source) {}

  // Each step consumes at least one character or throws a CompileError, so the loop ends; the
  // closing pushNewline terminates the last statement unless a separator is already last or there
  // are no tokens at all.
  std::vector<Token> run() {
    while (pos_ < src_.size()) step();
    pushNewline(false);
    Token end;
    end.line = line_;
    tokens_.push_back(end);
    return std::move(tokens_);
  }

 private:
  QChar peek(qsizetype ahead = 0) const {
    // Past the end this yields QChar(0), so lookahead tests such as peek(1).isDigit() fail there
    // without separate bounds checks.
    return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : QChar(0);
  }

  void fail(int number) const { throw CompileError(number, line_); }

  // A colon always pushes a new Newline token, but a line end directly after one only clears its
  // isColon, so "If c Then :" at a line end leaves one token with hasColon set and isColon clear,
  // which parseIf tells apart from "If c Then : a". Line ends before the first token are dropped.
  void pushNewline(bool colon) {
    // Collapse runs of separators: the parser only needs one.
    if (!tokens_.empty() && tokens_.back().kind == TokenKind::Newline && !colon) {
      tokens_.back().isColon = false;
      return;
    }
    if (tokens_.empty() && !colon) return;
    Token t;
    t.kind = TokenKind::Newline;
    t.isColon = colon;
    t.hasColon = colon;
    t.line = line_;
    tokens_.push_back(t);
  }

  // spaceBefore_ is consumed by this token and cleared, so only the first token after blanks or a
  // line start is marked.
  Token& push(TokenKind kind, QString text) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.line = line_;
    t.spaceBefore = spaceBefore_;
    spaceBefore_ = false;
    tokens_.push_back(std::move(t));
    return tokens_.back();
  }

  // The line end itself is left in place so that step() still emits the Newline and counts the
  // line.
  void skipComment() {
    while (pos_ < src_.size() && src_[pos_] != u'\n' && src_[pos_] != u'\r') ++pos_;
  }

  // The order of the tests matters: blanks, line ends and colons first, then comments and
  // continuation, then literals, names and finally operators, which reject anything left over with
  // 1032.
  void step() {
    QChar c = src_[pos_];
    if (isBlank(c)) {
      ++pos_;
      spaceBefore_ = true;
      return;
    }
    if (c == u'\r' || c == u'\n') {
      // CR LF counts as one line end; a lone CR or LF also ends a line.
      if (c == u'\r' && peek(1) == u'\n') ++pos_;
      ++pos_;
      pushNewline(false);
      ++line_;
      spaceBefore_ = true;
      return;
    }
    if (c == u':') {
      ++pos_;
      pushNewline(true);
      return;
    }
    if (c == u'\'') return skipComment();
    // An underscore not followed by blanks and a line end falls through to readOperator, which
    // rejects it with 1032.
    if (c == u'_' && continuationFollows()) return;
    if (c == u'"') return readString();
    if (c == u'#') return readDate();
    // ".5" is a number unless it directly follows a name or ')'; with "a.5" the dot stays an
    // operator for member access.
    if (c.isDigit() || (c == u'.' && peek(1).isDigit() && !memberDotExpected())) return readNumber();
    if (c == u'&' && radixNumberFollows()) return readRadixNumber();
    if (isIdentStart(c)) return readIdentifier();
    if (c == u'[') return readBracketIdentifier();
    readOperator();
  }

  // "&H1F", "&O17" or "&17"; "&hi" is the operator & before the name hi.
  bool radixNumberFollows() const {
    const QChar c = peek(1);
    // A digit of 8 or 9 after '&' cannot start an octal number, so the '&' is the concatenation
    // operator; "&17" is octal 15.
    if (c.isDigit()) return c.unicode() < u'8';
    const QChar d = peek(2);
    if (c == u'H' || c == u'h') return d.isDigit() || (d >= u'a' && d <= u'f') || (d >= u'A' && d <= u'F');
    if (c == u'O' || c == u'o') return d >= u'0' && d <= u'7';
    return false;
  }

  // A '.' directly after an identifier, ')' or ']' is member access even when a digit follows.
  bool memberDotExpected() const {
    // A token at the start of a line or after blanks has spaceBefore_ set, so a dot there is never
    // taken as member access.
    if (tokens_.empty() || spaceBefore_) return false;
    const Token& last = tokens_.back();
    return last.kind == TokenKind::Identifier || last.isOp(u')');
  }

  // "_" followed by blanks and a line end joins the next line to this one.
  bool continuationFollows() {
    qsizetype p = pos_ + 1;
    while (p < src_.size() && isBlank(src_[p])) ++p;
    // Anything other than a line end after the blanks means this is not a continuation and pos_ is
    // left unchanged; an underscore followed only by blanks at the end of the text still counts.
    if (p < src_.size() && src_[p] != u'\r' && src_[p] != u'\n') return false;
    if (p < src_.size() && src_[p] == u'\r') ++p;
    if (p < src_.size() && src_[p] == u'\n') ++p;
    // No Newline token is pushed, so the statement carries on into the next line while line_ still
    // advances for error reporting.
    pos_ = p;
    ++line_;
    // A continued line may start with ".Member" that belongs to the expression before it.
    while (p < src_.size() && isBlank(src_[p])) ++p;
    // Clearing spaceBefore_ lets the parser join the dot to the previous line's expression, as in
    // "Set x = obj _" followed by ".Name"; a dot followed by a digit, such as ".5", keeps the
    // space mark.
    spaceBefore_ = !(p < src_.size() && src_[p] == u'.' && !(p + 1 < src_.size() && src_[p + 1].isDigit()));
    pos_ = p;
    return true;
  }

  // A doubled quote inside the string stands for one quote: "a""b" becomes a"b. A line end or the
  // end of the text before the closing quote gives 1033.
  void readString() {
    QString value;
    ++pos_;
    for (;;) {
      if (pos_ >= src_.size() || src_[pos_] == u'\n' || src_[pos_] == u'\r') fail(1033);
      QChar c = src_[pos_++];
      if (c == u'"') {
        if (peek() == u'"') {
          value += u'"';
          ++pos_;
          continue;
        }
        break;
      }
      value += c;
    }
    push(TokenKind::String, value);
  }

  // The token text is what lies between the two '#' signs and its number is the parsed date
  // serial; an unclosed '#' on the line or text that does not parse gives 1032.
  void readDate() {
    qsizetype end = pos_ + 1;
    while (end < src_.size() && src_[end] != u'#' && src_[end] != u'\n' && src_[end] != u'\r') ++end;
    if (end >= src_.size() || src_[end] != u'#') fail(1032);
    QString text = src_.mid(pos_ + 1, end - pos_ - 1);
    double days = 0;
    if (!parseDateLiteral(text, days)) fail(1032);
    pos_ = end + 1;
    push(TokenKind::Date, text).number = days;
  }

  void readNumber() {
    qsizetype start = pos_;
    bool isFloat = false;
    while (peek().isDigit()) ++pos_;
    if (peek() == u'.') {
      isFloat = true;
      ++pos_;
      while (peek().isDigit()) ++pos_;
    }
    // The exponent is taken only when a digit follows the 'e', directly or after one sign, so "1e"
    // stops before the 'e' and then fails the letter check with 1002.
    if ((peek() == u'e' || peek() == u'E') &&
        (peek(1).isDigit() || ((peek(1) == u'+' || peek(1) == u'-') && peek(2).isDigit()))) {
      isFloat = true;
      // Skips the 'e' and the sign or first digit; the loop below takes the remaining digits.
      pos_ += 2;
      while (peek().isDigit()) ++pos_;
    }
    QString text = src_.mid(start, pos_ - start);
    if (isIdentStart(peek())) fail(1002);
    double value = text.toDouble();
    // An overflowing literal such as "1e999" gives 1031.
    if (!std::isfinite(value)) fail(1031);
    // Text without '.' or exponent up to 2147483647 is an Integer token, marked isLong above
    // 32767: "40000" is an isLong Integer, while "3000000000" becomes a Double.
    if (!isFloat && value <= 2147483647.0) {
      Token& t = push(TokenKind::Integer, text);
      t.number = value;
      t.isLong = value > 32767.0;
      if (peek() == u'&') {  // type suffix forcing 32 bits
        ++pos_;
        t.isLong = true;
      }
      return;
    }
    push(TokenKind::Double, text).number = value;
  }

  // &Hxx, &Oxx or &xx (octal): 16-bit when the digits fit, wrapped like the
  // original engine (&HFFFF is -1), 32-bit otherwise; a trailing '&' forces 32.
  void readRadixNumber() {
    qsizetype start = pos_;
    ++pos_;
    // Without an H or O letter the digits are octal.
    int radix = 8;
    if (peek() == u'H' || peek() == u'h') {
      radix = 16;
      ++pos_;
    } else if (peek() == u'O' || peek() == u'o') {
      ++pos_;
    }
    quint64 value = 0;
    int digits = 0;
    for (;;) {
      int d = -1;
      QChar c = peek();
      if (c >= u'0' && c <= u'9') d = c.unicode() - u'0';
      else if (radix == 16 && c >= u'a' && c <= u'f') d = c.unicode() - u'a' + 10;
      else if (radix == 16 && c >= u'A' && c <= u'F') d = c.unicode() - u'A' + 10;
      if (d < 0 || d >= radix) break;
      value = value * radix + d;
      // More than 32 bits of digits, such as "&H100000000", gives 1031.
      if (value > 0xFFFFFFFFull) fail(1031);
      ++digits;
      ++pos_;
    }
    if (digits == 0) fail(1031);
    bool forceLong = false;
    if (peek() == u'&') {
      forceLong = true;
      ++pos_;
    }
    Token& t = push(TokenKind::Integer, src_.mid(start, pos_ - start));
    // Up to 16 bits the value wraps to 16 bits (&HFFFF is -1) unless '&' follows;
    // it is an Integer only when the digits are at most &H7FFF.
    if (!forceLong && value <= 0xFFFF) t.number = static_cast<qint16>(static_cast<quint16>(value));
    else t.number = static_cast<qint32>(static_cast<quint32>(value));
    // isLong follows the unwrapped digits, so &H8000 is an isLong token with value -32768.
    t.isLong = value > 0x7FFF;
  }

  void readIdentifier() {
    qsizetype start = pos_;
    while (pos_ < src_.size() && isIdentPart(src_[pos_])) ++pos_;
    QString word = src_.mid(start, pos_ - start);
    // Names longer than 255 characters give 1030.
    if (word.size() > 255) fail(1030);
    Keyword k = keywordOf(word);
    // "Rem" starts a comment to the line end, except directly after a '.', where it is a member
    // name as in obj.Rem.
    if (k == Keyword::None && word.compare(QLatin1String("rem"), Qt::CaseInsensitive) == 0 &&
        !(!tokens_.empty() && tokens_.back().isOp(u'.'))) {
      skipComment();
      return;
    }
    push(TokenKind::Identifier, word).keyword = k;
  }

  // The bracketed text becomes an Identifier without a keyword lookup, so "[End]" is not read as
  // End; no closing ']' on the line gives 1010.
  void readBracketIdentifier() {
    qsizetype end = pos_ + 1;
    while (end < src_.size() && src_[end] != u']' && src_[end] != u'\n' && src_[end] != u'\r') ++end;
    if (end >= src_.size() || src_[end] != u']') fail(1010);
    push(TokenKind::Identifier, src_.mid(pos_ + 1, end - pos_ - 1));
    pos_ = end + 1;
  }

  void readOperator() {
    QChar c = src_[pos_];
    static const QString singles = QStringLiteral("+-*/\\^&=<>(),.");
    if (!singles.contains(c)) fail(1032);
    QString op(c);
    ++pos_;
    // Two-character operators are "<>", "<=" and ">="; the reversed spellings "><", "=>" and "=<"
    // are rewritten to those three so the parser sees one form.
    if (c == u'<' && (peek() == u'>' || peek() == u'=')) op += src_[pos_++];
    else if (c == u'>' && peek() == u'=') op += src_[pos_++];
    else if (c == u'>' && peek() == u'<') op = QString(src_[pos_++]) + u'>';  // "><" is "<>"
    else if (c == u'=' && (peek() == u'>' || peek() == u'<')) op = QString(src_[pos_++]) + u'=';  // "=>" and "=<"
    push(TokenKind::Operator, op);
  }

  // A reference to the caller's text, which must outlive the Lexer; tokenize keeps it alive for
  // the whole run.
  const QString& src_;
  qsizetype pos_ = 0;
  int line_ = 1;
  // Starts true so the first token counts as preceded by space.
  bool spaceBefore_ = true;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(const QString& source) { return Lexer(source).run(); }

// On failure days is left unchanged and false is returned.
bool parseDateLiteral(const QString& text, double& days) {
  std::optional<double> serial = parseDateText(text);
  if (!serial) return false;
  days = *serial;
  return true;
}

}  // namespace tarvix::script
