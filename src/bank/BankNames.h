#pragma once

#include <QString>
#include <QStringView>

namespace tarvix {

// The name rule for category names and program titles: no "\", "#", "$",
// ":" or "!", not a number, at most 50 characters. A refused text gets a
// warning naming the first rule it breaks; an apostrophe is fine.
bool ValidateBankName(const QString& text);

// A new random GUID in capitals without braces (36 characters); empty when
// none can be made.
QString NewCategoryGuid();

// Stored title paths: "Bank\" + category + "\" + title.
QString BankRootText();
QString TitlePath(const QString& categoryName, const QString& title);
// The part after the last "\" (the whole text when there is none).
QString TitleOfPath(const QString& path);

}  // namespace tarvix
