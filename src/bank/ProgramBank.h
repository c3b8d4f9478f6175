#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "bank/BankConnection.h"
#include "bank/BankFiles.h"

namespace tarvix {

struct BankProgramRow {
  qint64 id = 0;
  bool locked = false;
  QString titlePath;  // "Bank\" + category + "\" + title
};

struct BankCategory {
  qint64 id = 0;
  bool locked = false;
  QString name;
  std::vector<BankProgramRow> programs;
};

// A category as the window knows it: its number in the file and its name.
struct CategoryRef {
  qint64 id = 0;
  QString name;
};

enum class BankText { Readme = 1, Source = 2 };

// The program bank: the user's bank file with its categories and programs.
// Every operation that fails shows its message (a warning under the
// application's title) and leaves the file as it was: an operation's
// statements run in one transaction.
class ProgramBank {
 public:
  explicit ProgramBank(BankFiles files);

  const BankFiles& files() const { return files_; }
  BankConnection& userBank() { return user_; }

  // Start-up: copies the master on first use, otherwise upgrades the user
  // bank when the master's version is newer. A failure shows the start-up
  // failure message and gives false; the bank then works as far as it can.
  bool InitBank();
  void CloseConnections();

  std::optional<std::vector<BankCategory>> ReadCategories();
  // Empty when there is no such category or it cannot be read.
  QString LookupCategoryGuid(const CategoryRef& category);
  std::optional<std::vector<BankProgramRow>> ReadPrograms(const CategoryRef& category);
  std::optional<QString> ReadTexts(const CategoryRef& category, qint64 program, BankText which);

  // The new category (without programs), or nothing after a failure.
  std::optional<BankCategory> AddCategory(const QString& name);
  std::optional<BankProgramRow> AddProgram(const CategoryRef& category, const QString& titlePath);
  bool DeleteCategory(const CategoryRef& category);
  bool DeleteProgram(const CategoryRef& category, qint64 program);
  bool SetCategoryLock(const CategoryRef& category, bool locked);
  bool SetProgramLock(const CategoryRef& category, qint64 program, bool locked);
  // Renames the category and rewrites its programs' stored title paths.
  bool RenameCategory(const CategoryRef& category, const QString& newName);
  bool RenameProgram(const CategoryRef& category, qint64 program, const QString& titlePath);
  bool SaveText(const CategoryRef& category, qint64 program, BankText which, const QString& text);
  // Adds a program titled titlePath to `target` with the source, readme and
  // lock of the source program; a move also deletes the source. One step:
  // on failure neither category changes.
  std::optional<BankProgramRow> PasteProgram(const CategoryRef& source, qint64 program, const CategoryRef& target,
                                             const QString& titlePath, bool move);

 private:
  std::optional<BankProgramRow> insertProgram(const QString& guid, const QString& titlePath);
  bool upgrade();

  BankFiles files_;
  BankConnection user_;
  BankConnection master_;
};

}  // namespace tarvix
