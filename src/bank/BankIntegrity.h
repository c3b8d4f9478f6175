#pragma once

#include <QString>
#include <QStringList>

namespace tarvix {

// What is wrong with a bank file, one line per fault, empty for a sound
// file: a category without its program table, a program table without its
// category, a stored title path that does not follow its category's name.
QStringList BankProblems(const QString& path);

}  // namespace tarvix
