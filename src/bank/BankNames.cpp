/*
 * Holds the naming rules: ValidateBankName warns through the prompt service on the first rule a
 * text breaks, and the rest makes category GUIDs and joins or splits "Bank\category\title" paths.
 */
#include "bank/BankNames.h"

#include <QUuid>

#include "base/PromptService.h"
#include "dispatch/NumberText.h"
#include "lang/modLocale.h"

namespace tarvix {
namespace {

constexpr int kTooLong = 21000;
constexpr int kBadCharacterBefore = 21001;
constexpr int kBadCharacterAfter = 21002;
constexpr int kNumeric = 21003;
constexpr qsizetype kLongestName = 50;

// Always false, so each check can return refuse(...) directly.
bool refuse(const QString& message) {
  prompts().messageBox(message, MsgBox::Exclamation, applicationTitle());
  return false;
}

}  // namespace

bool ValidateBankName(const QString& text) {
  // Characters are checked in this order, so "a$b#" is refused for "#".
  for (QChar bad : {u'\\', u'#', u'$', u':', u'!'}) {
    if (text.contains(bad)) return refuse(LStr(kBadCharacterBefore) + bad + LStr(kBadCharacterAfter));
  }
  if (parseNumberText(text)) return refuse(LStr(kNumeric));
  if (text.size() > kLongestName) return refuse(LStr(kTooLong));
  return true;
}

QString NewCategoryGuid() {
  const QUuid guid = QUuid::createUuid();
  if (guid.isNull()) return {};
  return guid.toString(QUuid::WithoutBraces).toUpper();
}

QString BankRootText() { return QStringLiteral("Bank"); }

QString TitlePath(const QString& categoryName, const QString& title) {
  return BankRootText() + u'\\' + categoryName + u'\\' + title;
}

// Without a "\", lastIndexOf gives -1 and mid(0) is the whole text.
QString TitleOfPath(const QString& path) { return path.mid(path.lastIndexOf(u'\\') + 1); }

}  // namespace tarvix
