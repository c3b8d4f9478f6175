// Fuzzes the program bank with names and titles: the input is a list of
// operations (add a category, add a program, rename either, save a source,
// search), one per line, the first byte choosing the operation and the rest
// giving the text. Every input starts from a fresh copy of the master. After
// the operations the file must be sound (every category with its table,
// every title path under its category's name), every stored name and title
// must read back exactly as the operations left it, and a search must find
// a program only where its text occurs, and find one wherever it occurs.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>
#include <map>

#include "bank/BankIntegrity.h"
#include "bank/BankNames.h"
#include "bank/BankSearch.h"
#include "bank/ProgramBank.h"
#include "lang/modLocale.h"

namespace {

using namespace tarvix;

[[noreturn]] void fault(const char* what, const QString& detail = {}) {
  std::fprintf(stderr, "%s %s\n", what, qPrintable(detail));
  std::abort();
}

struct Setup {
  int argc = 1;
  char name[8] = "fuzz";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  QTemporaryDir dir;
  BankFiles files;

  Setup() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = std::make_unique<QApplication>(argc, argv);
    InitLocale(1033);
    // The fuzzer's own master: the built one without its categories, so
    // that every program in the bank is one the input made.
    const QString empty = dir.filePath(QStringLiteral("master"));
    QDir().mkpath(empty);
    {
      ProgramBank seed(BankFiles::in(QCoreApplication::applicationDirPath(), empty, QStringLiteral("en")));
      if (!seed.InitBank()) fault("no master");
      for (const BankCategory& category : seed.ReadCategories().value_or(std::vector<BankCategory>{}))
        seed.DeleteCategory({category.id, category.name});
      seed.CloseConnections();
      QFile::rename(seed.files().user, QDir(empty).filePath(QStringLiteral("scriptbank_master_en.mdb")));
    }
    files = BankFiles::in(empty, dir.path(), QStringLiteral("en"));
  }
};

struct Shadow {
  std::map<qint64, QString> categories;                          // cat_id -> name
  std::map<std::pair<qint64, qint64>, std::pair<QString, QString>> programs;  // -> title, source
};

void checkSearch(ProgramBank& bank, const Shadow& shadow, const QString& text) {
  BankSearch search;
  search.text = text;
  search.mode = SearchMode::All;
  const BankSearch::Result result = search.step(bank.userBank());
  bool anywhere = false;
  for (const auto& [key, program] : shadow.programs) {
    anywhere = anywhere || (!text.isEmpty() && (program.first.contains(text, Qt::CaseInsensitive) ||
                                                program.second.contains(text, Qt::CaseInsensitive)));
  }
  if (result.outcome == BankSearch::Outcome::Failed) fault("search failed", text);
  if ((result.outcome == BankSearch::Outcome::Found) != anywhere) fault("search disagrees", text);
  if (result.outcome == BankSearch::Outcome::Found) {
    const auto found = shadow.programs.find({result.hit.category, result.hit.program});
    if (found == shadow.programs.end()) fault("search found a program that is not there", text);
    if (!found->second.first.contains(text, Qt::CaseInsensitive) &&
        !found->second.second.contains(text, Qt::CaseInsensitive))
      fault("search hit without the text", text);
  }
}

void checkStored(ProgramBank& bank, const Shadow& shadow) {
  const auto categories = bank.ReadCategories();
  if (!categories) fault("categories unreadable");
  Shadow read;
  for (const BankCategory& category : *categories) {
    read.categories[category.id] = category.name;
    for (const BankProgramRow& program : category.programs) {
      if (program.titlePath != TitlePath(category.name, TitleOfPath(program.titlePath))) fault("title path", program.titlePath);
      read.programs[{category.id, program.id}] = {TitleOfPath(program.titlePath), {}};
    }
  }
  for (const auto& [id, name] : shadow.categories)
    if (read.categories[id] != name) fault("category name", name);
  for (const auto& [key, program] : shadow.programs)
    if (read.programs[key].first != program.first) fault("program title", program.first);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  QFile::remove(setup.files.user);
  ProgramBank bank(setup.files);
  if (!bank.InitBank()) fault("no bank", setup.files.master);
  Shadow shadow;
  const auto lines = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)).split(u'\n');
  int done = 0;
  for (const QString& line : lines) {
    if (line.isEmpty() || ++done > 32) continue;
    const int op = line[0].unicode() % 6;
    const QString text = line.mid(1);
    // The operations act on the newest category and program, as a user would after adding them.
    const auto category = shadow.categories.empty() ? shadow.categories.end() : std::prev(shadow.categories.end());
    std::pair<qint64, qint64> program{0, 0};
    for (const auto& [key, value] : shadow.programs)
      if (category != shadow.categories.end() && key.first == category->first) program = key;
    const bool accepted = !text.isEmpty() && op != 4 && op != 5 ? ValidateBankName(text) : true;
    switch (op) {
      case 0:
        if (accepted && !text.isEmpty())
          if (const auto added = bank.AddCategory(text)) shadow.categories[added->id] = text;
        break;
      case 1:
        if (accepted && !text.isEmpty() && category != shadow.categories.end())
          if (const auto added = bank.AddProgram({category->first, category->second}, TitlePath(category->second, text)))
            shadow.programs[{category->first, added->id}] = {text, {}};
        break;
      case 2:
        if (accepted && !text.isEmpty() && category != shadow.categories.end() &&
            bank.RenameCategory({category->first, category->second}, text))
          category->second = text;
        break;
      case 3:
        if (accepted && !text.isEmpty() && program.second &&
            bank.RenameProgram({category->first, category->second}, program.second, TitlePath(category->second, text)))
          shadow.programs[program].first = text;
        break;
      case 4:
        if (program.second && bank.SaveText({category->first, category->second}, program.second, BankText::Source, text))
          shadow.programs[program].second = text;
        break;
      case 5: checkSearch(bank, shadow, text); break;
    }
  }
  checkStored(bank, shadow);
  bank.CloseConnections();
  const QStringList problems = BankProblems(setup.files.user);
  if (!problems.isEmpty()) fault("bank file", problems.join(u'\n'));
  return 0;
}
