#include "bank/BankFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "app/ProgramFolder.h"
#include "ui/modLocale.h"

namespace tarvix {
namespace {

constexpr int kJapanese = 1041;

QString masterName(const QString& lang) { return QStringLiteral("scriptbank_master_%1.mdb").arg(lang); }

// Read-only data is looked up beside the executable, then in the installed data folders.
QString masterFolder(const QString& lang) {
  const QString beside = QCoreApplication::applicationDirPath();
  if (QFileInfo::exists(QDir(beside).filePath(masterName(lang)))) return beside;
  const QString installed =
      QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("tarvix/") + masterName(lang));
  return installed.isEmpty() ? beside : QFileInfo(installed).path();
}

}  // namespace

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
