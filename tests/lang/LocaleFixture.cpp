/*
 * Writes a language library built from test texts into a temporary folder, loads it through init,
 * and reloads the program's built library in 1033 on destruction.
 */
#include "LocaleFixture.h"

#include <gtest/gtest.h>

#include "base/TextFile.h"
#include "lang/modLocale.h"

namespace tarvix::test {

// path_ is built from dir_, so dir_ must stay declared before path_ in the class.
LocaleFixture::LocaleFixture(const LangResTexts& texts) : path_(dir_.filePath(QStringLiteral("LangRes.dll"))) {
  const auto image = buildLangRes(texts);
  EXPECT_TRUE(image && writeFileAtomic(path_, *image));
}

LocaleFixture::~LocaleFixture() { InitLocale(1033, QStringLiteral(TARVIX_BIN_DIR "/LangRes.dll")); }

void LocaleFixture::init(int language) const { InitLocale(language, path_); }

}  // namespace tarvix::test
