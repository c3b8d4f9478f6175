#pragma once

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <array>

#include "bank/BankCommands.h"
#include "bank/BankSearch.h"
#include "bank/ProgramBank.h"

class QComboBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabBar;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvix {

class Project;

// The program bank's window: the tree of categories and programs, the
// selected program's readme and source, the commands and the search. It
// shows the bank and forwards every command to it; nodes change only after
// the bank's statements succeeded.
class frmBank : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the bank's start-up and builds the tree; the window stays hidden.
  frmBank(ProgramBank& bank, Project& project, QWidget* parent = nullptr);

  // At program exit: asks about unsaved texts, then closes the bank's files.
  void Unload();

  // ---- Controls, by the names the commands use ----
  QToolBar* tbarMain = nullptr;
  QTreeWidget* treeBank = nullptr;
  QSplitter* picSplit = nullptr;
  QTabBar* tabProgram = nullptr;
  std::array<QPlainTextEdit*, 2> txtProgram{};  // 0 readme, 1 source
  QComboBox* cmbSearchText = nullptr;
  QLabel* statusPanel = nullptr;  // the status bar's first panel
  QMenu* mnuPopup = nullptr;
  QList<QAction*> mnuPopupItem;      // by index, separators included
  QList<QAction*> searchModeItem;    // the "search" drop-down, in mode order
  QAction* button(const QString& key) const { return buttons_.value(key); }

  QTreeWidgetItem* root() const { return root_; }
  QTreeWidgetItem* currentNode() const { return current_; }
  const BankSearch& search() const { return search_; }

  // ---- Commands ----
  void ShowNode(QTreeWidgetItem* item);
  void RefreshCommands();
  // Asks about changed texts with the given buttons; gives the answer (No when nothing changed).
  int CheckUnsaved(int buttons);
  void runCommand(const QString& key);
  void chooseSearchMode(SearchMode mode);

 protected:
  void closeEvent(QCloseEvent* event) override;
  // Enter in the search box searches.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildToolBar();
  void buildPopup();
  void buildTree(bool readBank);
  void fitTreeToNames();
  QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const QString& text, qint64 id, BankNodeKind kind, bool locked);
  CategoryRef categoryOf(const QTreeWidgetItem* item) const;
  QTreeWidgetItem* categoryNode(QTreeWidgetItem* item) const;
  void selectNode(QTreeWidgetItem* item);
  void clearTexts();
  // Removes a node (with its programs); the boxes empty when it was shown.
  void removeNode(QTreeWidgetItem* item);
  void showTab(int tab);

  void updateTexts();
  void addCategory();
  void addProgram();
  void deleteCategory();
  void deleteProgram(bool ask);
  void renameCategory();
  void renameProgram();
  void toggleLock();
  void addToProject();
  void putProgramOnClipboard(bool cut);
  void pasteProgram();
  void runSearch(bool restart, bool forward);
  void showHit(const SearchHit& hit);
  void updateSearchHistory();

  ProgramBank& bank_;
  Project& project_;
  BankSearch search_;
  QHash<QString, QAction*> buttons_;
  QTreeWidgetItem* root_ = nullptr;
  QTreeWidgetItem* current_ = nullptr;
  qint64 nodeNumber_ = 0;
  bool lastWasCut_ = false;
  bool placed_ = false;
};

}  // namespace tarvix
