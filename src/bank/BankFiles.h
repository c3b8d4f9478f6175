#pragma once

#include <QDateTime>
#include <QString>

namespace tarvix {

// Where the bank's files live: the supplied master (read-only data beside the
// program) and the user's working copy with its upgrade backup (in the user's
// data folder).
struct BankFiles {
  QString master;
  QString user;
  QString userFolder;
  QString lang;  // "ja" or "en"

  // The backup name for an upgrade started at `when`:
  // "scriptBank_" + lang + yyyyMMddhhmmss + ".mdb".
  QString backup(const QDateTime& when) const;
  // The file a new user bank is built in before it replaces the old one.
  QString staging() const;

  // The files for `lang` with the master in masterFolder and the user bank in userFolder.
  static BankFiles in(const QString& masterFolder, const QString& userFolder, const QString& lang);
  // The program's own files, in the language of the user's locale.
  static BankFiles forProgram();
};

// "ja" for a Japanese user locale, "en" for every other.
QString BankLanguage();

}  // namespace tarvix
