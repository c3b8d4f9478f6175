/*
 * Translates a statement in one left-to-right pass: quoted runs are copied whole, bracketed names
 * become double-quoted identifiers, each run of word characters is translated or kept, and any
 * other character is copied. COUNTER and TEXT also swallow the numbers in parentheses after them,
 * and COUNTER a following PRIMARY KEY, which its replacement already contains.
 */
#include "bank/JetSql.h"

namespace tarvix {
namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// Reads a quoted run starting at `at` (which holds the quote) up to its
// closing quote, a doubled quote standing for itself; returns the end.
qsizetype quotedEnd(QStringView text, qsizetype at) {
  const QChar quote = text[at];
  qsizetype i = at + 1;
  while (i < text.size()) {
    if (text[i] == quote) {
      // A doubled quote stays inside the run: for 'it''s' the scan skips the pair and ends after
      // the last quote; an unclosed quote runs to the end of the text.
      if (i + 1 < text.size() && text[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return i;
}

qsizetype skipSpaces(QStringView text, qsizetype i) {
  while (i < text.size() && text[i].isSpace()) ++i;
  return i;
}

// A list of numbers in parentheses right after a type word ("(50)", "(1,1)").
qsizetype skipTypeArguments(QStringView text, qsizetype i) {
  const qsizetype open = skipSpaces(text, i);
  // When no "(" follows, i comes back unchanged and the spaces are kept; "TEXT (50) NOT NULL"
  // becomes "TEXT NOT NULL".
  if (open >= text.size() || text[open] != u'(') return i;
  for (qsizetype at = open + 1; at < text.size(); ++at) {
    if (text[at] == u')') return at + 1;
    // Anything but digits, commas and spaces, or a missing ")", means these are not type
    // arguments, so nothing is skipped.
    if (!text[at].isDigit() && text[at] != u',' && !text[at].isSpace()) return i;
  }
  return i;
}

// The end of "PRIMARY KEY" when it follows, else i.
qsizetype skipPrimaryKey(QStringView text, qsizetype i) {
  qsizetype at = skipSpaces(text, i);
  for (QStringView word : {QStringView(u"PRIMARY"), QStringView(u"KEY")}) {
    at = skipSpaces(text, at);
    const QStringView next = text.mid(at, word.size());
    if (next.compare(word, Qt::CaseInsensitive) != 0) return i;
    at += word.size();
    // Each word must end there, so "PRIMARY KEYS" is left in place.
    if (at < text.size() && isWordChar(text[at])) return i;
  }
  return at;
}

QString translatedWord(QStringView word) {
  const auto is = [&](QStringView name) { return word.compare(name, Qt::CaseInsensitive) == 0; };
  if (is(u"YESNO") || is(u"LONG")) return QStringLiteral("INTEGER");
  if (is(u"MEMO")) return QStringLiteral("TEXT");
  if (is(u"TRUE")) return QStringLiteral("1");
  if (is(u"FALSE")) return QStringLiteral("0");
  return word.toString();
}

}  // namespace

QString TranslateJetSql(QStringView text) {
  QString out;
  out.reserve(text.size() + 32);
  qsizetype i = 0;
  while (i < text.size()) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype end = quotedEnd(text, i);
      out += text.mid(i, end - i);
      i = end;
    } else if (c == u'[') {
      qsizetype close = text.indexOf(u']', i + 1);
      if (close < 0) close = text.size();
      QString name = text.mid(i + 1, close - i - 1).toString();
      // Inner double quotes are doubled so the name stays one identifier; an unclosed "[" takes
      // the rest of the text as the name.
      name.replace(u'"', QStringLiteral("\"\""));
      out += u'"' + name + u'"';
      i = close + 1;
    } else if (isWordChar(c)) {
      qsizetype end = i;
      while (end < text.size() && isWordChar(text[end])) ++end;
      const QStringView word = text.mid(i, end - i);
      if (word.compare(u"COUNTER", Qt::CaseInsensitive) == 0) {
        // E.g. "prg_id COUNTER(1,1) PRIMARY KEY," becomes "prg_id INTEGER PRIMARY KEY
        // AUTOINCREMENT,".
        out += QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        end = skipPrimaryKey(text, skipTypeArguments(text, end));
      } else if (word.compare(u"TEXT", Qt::CaseInsensitive) == 0) {
        out += QStringLiteral("TEXT");
        end = skipTypeArguments(text, end);
      } else {
        out += translatedWord(word);
      }
      i = end;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

QString BracketName(const QString& name) { return u'[' + name + u']'; }

}  // namespace tarvix
