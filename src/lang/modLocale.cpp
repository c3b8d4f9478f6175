/*
 * Holds the loaded text library and the chosen language in one shared state and answers every text
 * request from them. InitLocale must run first: until then LStr finds no library and returns empty
 * texts. LFormat and ResolveCaption build on LStr, while SystemDefaultLanguage and
 * LanguageOfLocaleName supply the fallback language InitLocale uses.
 */
#include "lang/modLocale.h"

#include <sys/utsname.h>

#include <QRegularExpression>
#include <optional>

#include "base/ProgramFolder.h"
#include "base/TextFile.h"
#include "lang/LangResLibrary.h"
#include "lang/QtTranslations.h"

namespace tarvix {
namespace {

constexpr int kEnglish = 1033;
constexpr int kJapanese = 1041;
constexpr int kProbeText = 3;

struct LocaleState {
  std::optional<LangResLibrary> library;
  int language = kEnglish;
};

LocaleState& state() {
  static LocaleState instance;
  return instance;
}

QString loadStringResource(int language, int number) {
  const auto& library = state().library;
  return library ? library->text(language, number) : QString();
}

QString defaultLibraryPath() { return ReadOnlyDataFile(QStringLiteral("LangRes.dll")); }

// The printed form of an argument; Booleans print as the script language does.
QString argumentText(const QVariant& value) {
  if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
  // Without the check above, a Boolean would print in QVariant's lower-case form instead of the
  // script language's.
  return value.toString();
}

// Replaces every "%k%" by `value`, resuming after each insertion so that a value
// holding its own placeholder is inserted once, not forever.
void replacePlaceholder(QString& text, int k, const QString& value) {
  const QString placeholder = u'%' + QString::number(k) + u'%';
  qsizetype from = 0;
  while ((from = text.indexOf(placeholder, from)) >= 0) {
    text.replace(from, placeholder.size(), value);
    // A value "%1%" put in for k = 1 in "a %1%" is skipped over: the search resumes at 2 + 3 = 5.
    from += value.size();
  }
}

std::optional<int> wholeNumber(const QString& text) {
  bool ok = false;
  const int number = text.trimmed().toInt(&ok);
  return ok ? std::optional<int>(number) : std::nullopt;
}

}  // namespace

void InitLocale(int language, const QString& libraryPath) {
  LocaleState& s = state();
  // The previous library is dropped first, so a failed load leaves none rather than the old one.
  s.library.reset();
  s.library = LangResLibrary::load(libraryPath.isEmpty() ? defaultLibraryPath() : libraryPath);

  int request = language;
  bool retried = false;
  // Candidates are the requested language, the system default, then 1033. If none has text 3, each
  // path ends at 1033: request 5 tries 5, then the default, then 1033 and stops because of the
  // retry.
  for (;;) {
    s.language = request > 0 ? request : SystemDefaultLanguage();
    if (!loadStringResource(s.language, kProbeText).isEmpty()) break;
    if (request > 0) {
      if (retried) break;
      request = 0;
      retried = true;
    } else {
      request = kEnglish;
    }
  }
  setLegacyCodePageLanguage(s.language);
  LoadQtTranslations(s.language);
}

QString LStr(int number) { return loadStringResource(state().language, number); }

QString LStr(const QString& literal) { return literal; }

QString LStr(const char* literal) { return QString::fromUtf8(literal); }

QString LStr(const QVariant& numberOrLiteral) {
  if (numberOrLiteral.typeId() == QMetaType::QString) return numberOrLiteral.toString();
  bool ok = false;
  const qlonglong number = numberOrLiteral.toLongLong(&ok);
  // A number outside 0..65535 or a value that is not numeric gives an empty text.
  if (!ok || number < 0 || number > langres::kMaxTextNumber) return {};
  return LStr(int(number));
}

QString PlainCaption(const QString& caption) {
  // Removes a whole "(&S)" access key in brackets before single "&" marks are handled.
  static const QRegularExpression keyInBrackets(QStringLiteral("\\(&[^&]\\)"));
  QString text = QString(caption).remove(keyInBrackets);
  QString plain;
  plain.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    // The "&" is dropped and the next character kept, so "&&" becomes "&"; a lone "&" at the end
    // stays.
    if (text[i] == u'&' && i + 1 < text.size()) ++i;
    plain += text[i];
  }
  return plain;
}

QString LFormat(const QVariant& format, const QVariantList& args) {
  QString text = LStr(format);
  for (int k = 1; k <= args.size(); ++k) replacePlaceholder(text, k, argumentText(args[k - 1]));
  return text;
}

QString ResolveCaption(const QString& text) {
  const qsizetype hash = text.lastIndexOf(u'#');
  if (hash < 0) return text;
  const auto number = wholeNumber(text.sliced(hash + 1));
  // The part after the hash is trimmed first, so "x# 12 " resolves; a negative number such as
  // "x#-1" gives an empty text.
  return number ? LStr(*number) : text;
}

int CurrentLanguage() { return state().language; }

int OsMajorVersion() {
  utsname name{};
  if (uname(&name) != 0) return 5;
  const auto major = wholeNumber(QString::fromLatin1(name.release).section(u'.', 0, 0));
  // Takes the digits before the first dot of the kernel release; a part that is not a positive
  // number gives 5.
  return major && *major > 0 ? *major : 5;
}

int SystemDefaultLanguage() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const QString value = qEnvironmentVariable(variable);
    // The first non-empty variable decides alone: LC_ALL=C with LANG=ja_JP gives 1033.
    if (!value.isEmpty()) return LanguageOfLocaleName(value);
  }
  return kEnglish;
}

int LanguageOfLocaleName(const QString& localeName) {
  return localeName.startsWith(QStringLiteral("ja"), Qt::CaseInsensitive) ? kJapanese : kEnglish;
}

}  // namespace tarvix
