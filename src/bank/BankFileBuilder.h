#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace tarvix {

// The statements of an SQL text: separated by ";" outside quotes, with
// "--" comment lines and blank statements left out.
QStringList SplitSqlStatements(QStringView sql);

// Makes a new bank file at `path` (replacing any file there) by running the
// statements of `sql`, written in the bank's dialect, in one transaction.
// Gives the failure's description, empty on success.
QString BuildBankFile(const QString& path, const QString& sql);

}  // namespace tarvix
