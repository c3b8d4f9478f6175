#pragma once

#include <QString>
#include <QStringView>

namespace tarvix {

// Rewrites a bank statement written in the desktop database's dialect into
// SQLite's: COUNTER[(seed)] [PRIMARY KEY] becomes an auto-increment primary
// key, YESNO and LONG whole numbers, MEMO and TEXT(n) text, True and False 1
// and 0, and [table] a double-quoted name. Quoted literals and names are left
// as they are; every other word passes through.
QString TranslateJetSql(QStringView statement);

// "[" + name + "]": the way every statement writes a program table's name.
QString BracketName(const QString& name);

}  // namespace tarvix
