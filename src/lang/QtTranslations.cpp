/*
 * Keeps at most one Qt translation catalogue installed, swapping it whenever the interface
 * language changes. The translator lives in a static owner so that Qt keeps a valid object after
 * LoadQtTranslations returns.
 */
#include "lang/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>
#include <optional>

namespace tarvix {

namespace {

constexpr int kPrimaryLanguageMask = 0x3FF;

// The locale of a Windows language id whose Qt texts are not English.
std::optional<QLocale> translatedLocale(int language) {
  // The mask keeps the primary language: 1041 is 0x411, and 0x411 & 0x3FF gives 0x11.
  switch (language & kPrimaryLanguageMask) {
    case 0x11: return QLocale(QLocale::Japanese, QLocale::Japan);
    default: return std::nullopt;
  }
}

std::unique_ptr<QTranslator>& installed() {
  static std::unique_ptr<QTranslator> translator;
  return translator;
}

}  // namespace

bool LoadQtTranslations(int language) {
  if (!QCoreApplication::instance()) return false;
  // The old catalogue is removed before the new one loads, so a failed load leaves none installed.
  if (installed()) {
    QCoreApplication::removeTranslator(installed().get());
    installed().reset();
  }
  const std::optional<QLocale> locale = translatedLocale(language);
  // A language without a catalogue, English included, counts as success.
  if (!locale) return true;
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(*locale, QStringLiteral("qt"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  QCoreApplication::installTranslator(translator.get());
  installed() = std::move(translator);
  return true;
}

}  // namespace tarvix
