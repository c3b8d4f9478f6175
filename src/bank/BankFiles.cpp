/*
 * Works out the paths of the bank's files for one language: the master comes from
 * ReadOnlyDataFile, while the user copy, its timestamped backup and the staging file all sit in
 * the user's data folder.
 */
#include "bank/BankFiles.h"

#include <QDir>
#include <QFileInfo>

#include "base/ProgramFolder.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

constexpr int kJapanese = 1041;

// For lang "ja" this gives "scriptbank_master_ja.mdb"; the user copy made in in() follows the same
// pattern without "_master".
QString masterName(const QString& lang) { return QStringLiteral("scriptbank_master_%1.mdb").arg(lang); }

// The master is read-only data: beside the executable, else in the installed data folder.
QString masterFolder(const QString& lang) { return QFileInfo(ReadOnlyDataFile(masterName(lang))).path(); }

}  // namespace

// The stamp is 14 digits with hours from 00 to 23, written straight after lang with no separator.
QString BankFiles::backup(const QDateTime& when) const {
  return QDir(userFolder).filePath(
      QStringLiteral("scriptBank_%1%2.mdb").arg(lang, when.toString(QStringLiteral("yyyyMMddHHmmss"))));
}

QString BankFiles::staging() const { return user + QStringLiteral(".new"); }

BankFiles BankFiles::in(const QString& masterFolder, const QString& userFolder, const QString& lang) {
  return {QDir(masterFolder).filePath(masterName(lang)),
          QDir(userFolder).filePath(QStringLiteral("scriptbank_%1.mdb").arg(lang)), userFolder, lang};
}

BankFiles BankFiles::forProgram() {
  const QString lang = BankLanguage();
  return in(masterFolder(lang), UserDataFolder(), lang);
}

QString BankLanguage() {
  return SystemDefaultLanguage() == kJapanese ? QStringLiteral("ja") : QStringLiteral("en");
}

}  // namespace tarvix
