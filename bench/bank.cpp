// The program bank with 100 categories of 100 programs each (besides the
// master's own): opening the bank window (the bank's start-up with its
// version check and the whole tree built) and a full-text search whose only
// match is the source of the very last program.
//   scripts/bench.sh bank [RUNS]
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cstdio>

#include "bank/BankSearch.h"
#include "bank/JetSql.h"
#include "bank/ProgramBank.h"
#include "bank/ProgramTable.h"
#include "bank/windows/BankTreeItems.h"
#include "bank/windows/frmBank.h"
#include "engine/context/EngineContext.h"
#include "engine/store/ProcessVarsStore.h"
#include "lang/modLocale.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "support/EngineBench.h"

using namespace tarvix;

namespace {

// Together with kPrograms, this makes 100 × 100 = 10,000 program rows in the user bank.
constexpr int kCategories = 100;
constexpr int kPrograms = 100;
// Appended only to the source of category 100, program 100, so the search has exactly one match.
const QString kNeedle = QStringLiteral("needle_in_the_last_program");

// Each source is a Sub Main wrapped around 20 numbered lines, with CRLF line endings.
QString sourceText(int category, int program) {
  QString text;
  for (int line = 0; line < 20; ++line)
    text += QStringLiteral("  Vars(%1).Value = Vars(%2).Value + %3 ' step %4\r\n").arg(category).arg(program).arg(line).arg(line);
  return QStringLiteral("Sub Main()\r\n") + text + QStringLiteral("End Sub\r\n");
}

// Fills the user bank through its own connection in one transaction.
bool fill(ProgramBank& bank) {
  // Every statement runs inside one InTransaction call. The lambda returns false at the first
  // failed statement, and fill returns the result of InTransaction.
  BankConnection& db = bank.userBank();
  return db.InTransaction([&] {
    for (int c = 1; c <= kCategories; ++c) {
      // The category id is zero-padded to four digits; category 7 becomes BENCH-0007. Each
      // category gets one row in the category table and its own program table, named after the id.
      const QString guid = QStringLiteral("BENCH-%1").arg(c, 4, 10, QLatin1Char('0'));
      const QString name = QStringLiteral("Category %1").arg(c);
      if (!db.Run(QStringLiteral("INSERT INTO category(cat_guid,locked,name) VALUES(?,False,?)"), {guid, name}) ||
          !db.Run(CreateProgramTableSql(guid)))
        return false;
      for (int p = 1; p <= kPrograms; ++p) {
        QString source = sourceText(c, p);
        if (c == kCategories && p == kPrograms) source += QStringLiteral("' ") + kNeedle + QStringLiteral("\r\n");
        const QString title = QStringLiteral("Bank\\%1\\Program %2").arg(name).arg(p);
        // BracketName quotes the id, because the program table's name is that id.
        if (!db.Run(QStringLiteral("INSERT INTO ") + BracketName(guid) + QStringLiteral("(source,title,readme) VALUES(?,?,?)"),
                    {source, title, QStringLiteral("Readme of program %1 in %2.").arg(p).arg(name)}))
          return false;
      }
    }
    return true;
  });
}

// Takes its argument by value, because percentile receives it by move.
double median(std::vector<double> values) { return bench::percentile(std::move(values), 0.5); }
// Never sees an empty vector, because `runs` is at least 1.
double best(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace

int main(int argc, char** argv) {
  // Clamped to at least 1. A missing argument gives 10 runs.
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  return bench::runOnEngineRoot(argc, argv, [runs](engine::EngineRoot& root) {
    engine::setProcessVarsStore(root.store());
    InitLocale(1033);
    VarsTexts varsTexts(root.defaultContext()->connectDataStore());
    Project project(varsTexts);
    QTemporaryDir folder;
    const BankFiles files = BankFiles::in(QCoreApplication::applicationDirPath(), folder.path(), QStringLiteral("en"));
    {
      ProgramBank bank(files);
      if (!bank.InitBank() || !fill(bank)) {
        std::fprintf(stderr, "could not make the bank from %s\n", qPrintable(files.master));
        return;
      }
    }
    std::vector<double> readMs, openMs, stepMs, searchMs;
    int nodes = 0;
    QString hit;
    for (int run = 0; run < runs; ++run) {
      QElapsedTimer timer;
      timer.start();
      ProgramBank bank(files);
      {
        // A second bank instance times the category read and one search step on their own. It is
        // destroyed at the end of this scope, before the window opens.
        ProgramBank model(files);
        model.InitBank();
        // Restarted after InitBank, so the read time excludes start-up.
        timer.restart();
        model.ReadCategories();
        readMs.push_back(timer.nsecsElapsed() / 1e6);
        BankSearch search;
        search.text = kNeedle;
        timer.restart();
        search.step(model.userBank());
        stepMs.push_back(timer.nsecsElapsed() / 1e6);
      }
      timer.restart();
      frmBank window(bank, project);
      openMs.push_back(timer.nsecsElapsed() / 1e6);
      // Counts the children of the first top-level tree item. Only the last run's count is
      // printed.
      nodes = window.treeBank->topLevelItem(0)->childCount();

      window.cmbSearchText->setEditText(kNeedle);
      timer.restart();
      // Runs the search through the window's own action. The hit is the full path of the item that
      // is current afterwards, taken from the last run.
      window.button(QStringLiteral("search"))->trigger();
      searchMs.push_back(timer.nsecsElapsed() / 1e6);
      hit = window.treeBank->currentItem() ? BankItem::fullPath(window.treeBank->currentItem()) : QString();
    }
    std::printf("bank of %d categories x %d programs (%d categories in the tree), %d runs\n", kCategories, kPrograms,
                nodes, runs);
    std::printf("open with tree built:       best %7.1f ms  median %7.1f ms  (goal < 300 ms)\n", best(openMs),
                median(openMs));
    std::printf("search finding the last one: best %7.1f ms  median %7.1f ms  (goal < 100 ms)  hit: %s\n",
                best(searchMs), median(searchMs), qPrintable(hit));
    std::printf("  of which reading the bank: best %7.1f ms  median %7.1f ms\n", best(readMs), median(readMs));
    std::printf("  of which the search step:  best %7.1f ms  median %7.1f ms\n", best(stepMs), median(stepMs));
  });
}
