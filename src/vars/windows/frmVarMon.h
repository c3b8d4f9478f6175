#pragma once

// Before any Qt header that brings the "slots" keyword macro.
#include "dispatch/DispatchClass.h"

#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "vars/VarsWindowLayouts.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;

namespace tarvix {

namespace engine {
class EngineContext;
}
class CheckedLineEdit;
class Project;
class VarsEditor;
class VarsGridModel;
class VarsTexts;

// The Vars editor and monitor: every slot of the process-wide Vars store in
// a grid that refreshes its visible rows every 500 ms while the window is
// shown, and the value frame whose buttons read and write values, help and
// macro texts, break points, bookmarks and byte files. The main window loads
// it hidden; closing only hides it.
class frmVarMon : public QWidget {
  Q_OBJECT

 public:
  // The commands of the value frame, by their button index.
  enum Command : int {
    Get, Put, GetText, PutText, ToggleBreakPoint, ClearBreakPoints, ToggleBookmark, PreviousBookmark,
    NextBookmark, ClearBookmarks, SaveFile, OpenFile, Jump, CommandCount
  };

  frmVarMon(engine::EngineContext& processContext, Project& project, VarsTexts& varsTexts, QWidget* owner = nullptr);
  ~frmVarMon() override;

  // The help and macro texts of a slot, as the project loader and saver
  // read and write them.
  QString VarsHelp(int slot) const;
  void setVarsHelp(int slot, const QString& text);
  QString VarsMacro(int slot) const;
  void setVarsMacro(int slot, const QString& text);

  // Runs one command as its button does.
  void runCommand(int command);
  // One pass of the refresh timer over the visible rows.
  void refreshVisibleRows();

  int currentSlot() const;
  // Makes the slot current (scrolled to the top when it is not visible) and
  // selects the rows from it to the other slot.
  void selectSlots(int slot, int otherSlot);
  const VarsGridModel& gridModel() const { return *model_; }
  bool pictureShown() const;

  QTableView* grdVars = nullptr;
  QGroupBox* fraValue = nullptr;
  QComboBox* cmbValueType = nullptr;
  QLineEdit* txtValue = nullptr;
  QPlainTextEdit* txtHelp = nullptr;
  std::array<QRadioButton*, 2> optHelp{};
  CheckedLineEdit* txtLineNo = nullptr;
  std::array<QPushButton*, CommandCount> cmdValue{};
  QLabel* imgThumbnail = nullptr;
  QTimer* timVars = nullptr;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void buildFrame();
  void buildGrid();
  void sizeGridColumns();
  void placeAtLoad();
  void typeChosen(int entry);
  void gridClicked();
  void command(int index);
  void getValue();
  void putValue();
  void getText();
  void putText();
  void moveToBookmark(bool forward);
  void saveFile();
  void openFile();
  void jump();
  void showPicture(const QByteArray& bytes);
  void clearPicture();
  // The selected slots from the current one towards the other end.
  QList<int> selectedSlots() const;
  void makeCurrent(int slot, int column);
  void scrollToTopUnlessVisible(int slot);
  int currentCode() const;

  Project& project_;
  VarsTexts& varsTexts_;
  std::unique_ptr<VarsEditor> editor_;
  std::unique_ptr<VarsGridModel> model_;
  VarMonLayout loadLayout_;
  QSize loadSize_;
  bool refreshing_ = false;
  bool ctrlClick_ = false;  // the last press on the grid held Ctrl
};

}  // namespace tarvix
