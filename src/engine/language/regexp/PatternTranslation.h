#pragma once

#include <QString>
#include <QStringList>

namespace tarvix::regexp {

// Turns a pattern of the script language's regular expressions into one that
// QRegularExpression reads with the same meaning: "$" matches only at the end
// of the text (or, with multiline, before a line break), "\v" is the vertical
// tab, "\uXXXX" a UTF-16 unit. Everything else is written the same way in both.
QString translatePattern(const QString& pattern, bool multiline);

// The replacement text for one match: $1..$99 (groups), $& (the match),
// $` (text before), $' (text after), $$ (a dollar sign).
struct MatchParts {
  QString subject;
  qsizetype start = 0;
  qsizetype length = 0;
  QStringList groups;  // group 1 first; an empty entry for a group that did not take part
};
QString expandReplacement(const QString& replacement, const MatchParts& match);

}  // namespace tarvix::regexp
