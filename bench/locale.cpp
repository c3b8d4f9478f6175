// Localised texts: loading and choosing the language, reading texts by number,
// filling placeholders, and localising a large window the way every window
// does as it loads.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "base/TextFile.h"
#include "lang/LangResWriter.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"

namespace {

constexpr int kTexts = 2000;
// Texts are numbered from kFirstText up to 3999.
constexpr int kFirstText = 2000;

// A library the size of the program's: 2,000 texts in two languages.
const QString& libraryPath() {
  // Both statics are made once. The directory keeps the written file for the whole process, and
  // every benchmark reuses its path.
  static QTemporaryDir dir;
  static const QString path = [] {
    tarvix::LangResTexts texts;
    for (int language : {1033, 1041}) {
      texts[language][3] = QStringLiteral("probe");
      texts[language][11] = QStringLiteral("DejaVu Sans");
      for (int n = kFirstText; n < kFirstText + kTexts; ++n)
        texts[language][n] = QStringLiteral("Text number %1 with an argument %1%").arg(n);
    }
    const QString file = dir.filePath(QStringLiteral("LangRes.dll"));
    tarvix::writeFileAtomic(file, *tarvix::buildLangRes(texts));
    return file;
  }();
  return path;
}

void BM_InitLocale(benchmark::State& state) {
  // Language 0 is passed on every iteration, so each iteration loads the library and chooses the
  // language again.
  for (auto _ : state) tarvix::InitLocale(0, libraryPath());
}
BENCHMARK(BM_InitLocale);

void BM_LStr(benchmark::State& state) {
  tarvix::InitLocale(1033, libraryPath());
  int n = kFirstText;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tarvix::LStr(n));
    // Steps through every text number and wraps from 3999 back to 2000.
    n = n + 1 < kFirstText + kTexts ? n + 1 : kFirstText;
  }
}
BENCHMARK(BM_LStr);

void BM_LFormat(benchmark::State& state) {
  tarvix::InitLocale(1033, libraryPath());
  for (auto _ : state) benchmark::DoNotOptimize(tarvix::LFormat(kFirstText, QStringLiteral("/home/user/script.vbs")));
}
BENCHMARK(BM_LFormat);

// A window with `controls` labels and buttons and a menu of as many items.
void BM_LocalizeForm(benchmark::State& state) {
  tarvix::InitLocale(1033, libraryPath());
  const int controls = int(state.range(0));
  for (auto _ : state) {
    // Building the window is excluded from the timing, so only LocalizeForm is measured.
    state.PauseTiming();
    QWidget window;
    window.setWindowTitle(QStringLiteral("Window#%1").arg(kFirstText));
    auto* layout = new QVBoxLayout(&window);
    auto* menu = (new QMenuBar(&window))->addMenu(QStringLiteral("&File#%1").arg(kFirstText));
    for (int i = 0; i < controls; ++i) {
      // Wraps within the library's range. For example, i = 2001 gives 2000 + 1 = 2001.
      const int number = kFirstText + i % kTexts;
      layout->addWidget(i % 2 ? static_cast<QWidget*>(new QLabel(QStringLiteral("Label#%1").arg(number)))
                              : new QPushButton(QStringLiteral("Button#%1").arg(number)));
      menu->addAction(QStringLiteral("Item#%1").arg(number));
    }
    state.ResumeTiming();
    tarvix::LocalizeForm(&window);
  }
  // Counts each control once as a widget and once as a menu item, so there are two items per
  // control.
  state.SetItemsProcessed(state.iterations() * controls * 2);
}
BENCHMARK(BM_LocalizeForm)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The QApplication is created before any benchmark runs, because BM_LocalizeForm builds widgets.
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
