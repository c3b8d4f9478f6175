#include "engine/language/regexp/PatternTranslation.h"

#include <QStringList>

namespace tarvix::regexp {
namespace {

bool isHex(QChar c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

}  // namespace

QString translatePattern(const QString& pattern, bool multiline) {
  QString out;
  out.reserve(pattern.size() + 8);
  bool inClass = false;
  for (qsizetype i = 0; i < pattern.size(); ++i) {
    const QChar c = pattern[i];
    // Every escape is consumed as a pair before the class check, so an escaped ']' or '[' never
    // opens or closes a class. A trailing lone backslash skips this branch and is copied as is.
    if (c == u'\\' && i + 1 < pattern.size()) {
      const QChar next = pattern[i + 1];
      if (next == u'v') {
        out += QStringLiteral("\\x0B");
        ++i;
      } else if (next == u'u' && i + 5 < pattern.size() && isHex(pattern[i + 2]) && isHex(pattern[i + 3]) &&
                 isHex(pattern[i + 4]) && isHex(pattern[i + 5])) {
        out += QStringLiteral("\\x{%1}").arg(pattern.mid(i + 2, 4));
        i += 5;
      } else {
        out += c;
        out += next;
        ++i;
      }
      continue;
    }
    if (inClass) {
      if (c == u']') inClass = false;
      out += c;
      continue;
    }
    if (c == u'[') {
      inClass = true;
      out += c;
      // A ']' right after '[' or '[^' is a member of the class.
      if (i + 1 < pattern.size() && pattern[i + 1] == u'^') out += pattern[++i];
      if (i + 1 < pattern.size() && pattern[i + 1] == u']') {
        out += QStringLiteral("\\]");
        ++i;
      }
      continue;
    }
    // A '$' inside a class was already copied literally above. Outside a class, single-line mode
    // anchors only at the very end, so "a$" does not match before a trailing newline.
    if (c == u'$') {
      out += multiline ? QStringLiteral("(?=[\\n\\r]|\\z)") : QStringLiteral("\\z");
      continue;
    }
    out += c;
  }
  return out;
}

QString expandReplacement(const QString& replacement, const MatchParts& match) {
  QString out;
  for (qsizetype i = 0; i < replacement.size(); ++i) {
    const QChar c = replacement[i];
    // A lone '$' at the end of the replacement, or one followed by a character with no meaning
    // here, is copied literally.
    if (c != u'$' || i + 1 >= replacement.size()) {
      out += c;
      continue;
    }
    const QChar next = replacement[i + 1];
    if (next == u'$') {
      out += u'$';
      ++i;
    } else if (next == u'&') {
      out += match.subject.mid(match.start, match.length);
      ++i;
    } else if (next == u'`') {
      out += match.subject.left(match.start);
      ++i;
    } else if (next == u'\'') {
      out += match.subject.mid(match.start + match.length);
      ++i;
    } else if (next.isDigit()) {
      // Two digits when they name an existing group, else one.
      int group = next.digitValue();
      // For example, with 3 groups "$12" is group 1 followed by "2", while with 12 groups it is
      // group 12. "$0", or a single digit beyond the count, leaves the '$' and the digit literal.
      int used = 1;
      if (i + 2 < replacement.size() && replacement[i + 2].isDigit()) {
        const int two = group * 10 + replacement[i + 2].digitValue();
        if (two >= 1 && two <= match.groups.size()) {
          group = two;
          used = 2;
        }
      }
      if (group >= 1 && group <= match.groups.size()) {
        out += match.groups[group - 1];
        i += used;
      } else {
        out += c;
      }
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace tarvix::regexp
