/*
 * Builds and runs the Vars editor window. A QTableView over VarsGridModel sits on the left, and
 * the value frame with the type list, value and text boxes and command buttons sits on the right,
 * with a picture label under it. A 500 ms timer rereads only the rows in view. Every button goes
 * through runCommand, which stops the timer, dispatches the command to VarsEditor or the model,
 * and shows any error in a message box. It then refreshes and restarts the timer if the window is
 * still visible. Closing the window only hides it.
 */
#include "vars/windows/frmVarMon.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyle>
#include <QTableView>
#include <QTimer>

#include "base/ProgramFolder.h"
#include "base/PromptService.h"
#include "dispatch/AutomationError.h"
#include "engine/context/DataStoreLink.h"
#include "engine/context/EngineContext.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"
#include "platform/FileDialog.h"
#include "platform/Twips.h"
#include "platform/windows/FieldState.h"
#include "project/Project.h"
#include "project/VarsTexts.h"
#include "project/windows/CheckedLineEdit.h"
#include "vars/VarsEditor.h"
#include "vars/VarsGridModel.h"
#include "vars/VarsTypeList.h"

namespace tarvix {
namespace {

constexpr int kRefreshMs = 500;
constexpr int kCaption = 179;
constexpr int kFileFilter = 208;
constexpr int kPreviousBookmarkTip = 22001;
constexpr int kNextBookmarkTip = 22002;
// Width of the Number and Marks columns in twips; the other designed widths are in pixels.
constexpr int kNarrowColumnTwips = 600;
// The grid as designed, before the value frame beside it (pixels).
constexpr QSize kDesignedGrid(530, 420);
// Pixel gap around the grid and between the frame and the picture.
constexpr int kMargin = 8;
const QString kPictureFile = QStringLiteral("Temp.bmp");

}  // namespace

// The editor is created in the initializer list because the model needs its link and counts. All
// widgets are built before LocalizeForm runs, and the column widths are measured after it.
frmVarMon::frmVarMon(engine::EngineContext& processContext, Project& project, VarsTexts& varsTexts, QWidget* owner)
    : QWidget(owner, Qt::Window),
      project_(project),
      varsTexts_(varsTexts),
      editor_(std::make_unique<VarsEditor>(processContext.connectDataStore())) {
  setObjectName(QStringLiteral("frmVarMon"));
  // Replaced at the end of the constructor by the formatted caption with the slot counts.
  setWindowTitle(QStringLiteral("Vars Editor#13000"));
  timVars = new QTimer(this);
  timVars->setInterval(kRefreshMs);
  connect(timVars, &QTimer::timeout, this, &frmVarMon::refreshVisibleRows);
  // The model is created before buildGrid, which hands it to the view.
  model_ = std::make_unique<VarsGridModel>(editor_->link(), editor_->slotCount(), editor_->firstGroupCount());
  buildGrid();
  buildFrame();
  LocalizeForm(this);
  sizeGridColumns();
  for (int entry = 0; entry < VarsTypeList::kEntryCount; ++entry)
    cmbValueType->addItem(VarsTypeList::text(entry), VarsTypeList::code(entry));
  // Connected only after the items are added, so the first item added fires nothing. The
  // setCurrentIndex that follows calls typeChosen for the string entry.
  connect(cmbValueType, &QComboBox::currentIndexChanged, this, &frmVarMon::typeChosen);
  cmbValueType->setCurrentIndex(VarsTypeList::kStringEntry);
  // The layout is placed after localization, so the frame's size hint reflects the translated
  // texts.
  placeAtLoad();
  setWindowTitle(LFormat(kCaption, editor_->slotCount(), editor_->firstGroupCount()));
}

frmVarMon::~frmVarMon() {
  // The timer is stopped so no refresh pass starts during teardown.
  timVars->stop();
  // The view is detached because model_ is destroyed with the members, before QWidget deletes its
  // child view.
  grdVars->setModel(nullptr);
}

void frmVarMon::buildGrid() {
  grdVars = new QTableView(this);
  grdVars->setObjectName(QStringLiteral("grdVars"));
  grdVars->setModel(model_.get());
  // A contiguous selection keeps the selected slots in one block, which selectedSlots relies on.
  grdVars->setSelectionMode(QAbstractItemView::ContiguousSelection);
  // Cells are never edited in place; values change only through the frame's commands.
  grdVars->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grdVars->verticalHeader()->hide();
  grdVars->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  grdVars->horizontalHeader()->setStretchLastSection(true);
  grdVars->setWordWrap(false);
  grdVars->setCurrentIndex(model_->index(0, VarsGridModel::Value));
  connect(grdVars, &QTableView::doubleClicked, this, [this] { runCommand(Get); });
  connect(grdVars, &QTableView::clicked, this, &frmVarMon::gridClicked);
  // The viewport filter sees the mouse press before the clicked signal and records whether Ctrl
  // was held.
  grdVars->viewport()->installEventFilter(this);
}

// The designed widths, widened where the interface language's heading needs more.
void frmVarMon::sizeGridColumns() {
  // Fixed row height of the font height plus 6 pixels.
  grdVars->verticalHeader()->setDefaultSectionSize(grdVars->fontMetrics().height() + 6);
  const int narrow = TwipsToPixels(kNarrowColumnTwips, logicalDpiX());
  const std::pair<int, int> widths[] = {{VarsGridModel::Number, narrow}, {VarsGridModel::Value, 140},
                                        {VarsGridModel::Type, 45}, {VarsGridModel::Marks, narrow},
                                        {VarsGridModel::Help, 110}};
  for (const auto& [column, width] : widths)
    grdVars->setColumnWidth(column, std::max(width, grdVars->horizontalHeader()->sectionSizeHint(column)));
}

void frmVarMon::buildFrame() {
  fraValue = new QGroupBox(this);
  fraValue->setObjectName(QStringLiteral("fraValue"));
  // Each button is stored at cmdValue[index] and its click calls runCommand(index). autoDefault is
  // off so the focused button does not become the default button.
  const auto makeButton = [this](int index, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), fraValue);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    cmdValue[std::size_t(index)] = button;
    connect(button, &QPushButton::clicked, this, [this, index] { runCommand(index); });
    return button;
  };
  const auto makeLabel = [this](const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption), fraValue);
    label->setObjectName(QString::fromLatin1(name));
    return label;
  };
  cmbValueType = new QComboBox(fraValue);
  cmbValueType->setObjectName(QStringLiteral("cmbValueType"));
  txtValue = new QLineEdit(fraValue);
  txtValue->setObjectName(QStringLiteral("txtValue"));
  txtHelp = new QPlainTextEdit(fraValue);
  txtHelp->setObjectName(QStringLiteral("txtHelp"));
  txtHelp->setTabChangesFocus(true);
  txtHelp->setFixedHeight(txtHelp->fontMetrics().height() * 4);
  optHelp[0] = new QRadioButton(QStringLiteral("Help : #13015"), fraValue);
  optHelp[0]->setObjectName(QStringLiteral("optHelp0"));
  optHelp[0]->setChecked(true);
  optHelp[1] = new QRadioButton(QStringLiteral("Macro : #13020"), fraValue);
  optHelp[1]->setObjectName(QStringLiteral("optHelp1"));
  const int slotCount = editor_->slotCount();
  // The check allows only text that VarsEditor::lineNumber accepts for this slot count.
  txtLineNo = new CheckedLineEdit([slotCount](const QString& text) {
    return VarsEditor::lineNumber(text, slotCount).has_value();
  }, fraValue);
  txtLineNo->setObjectName(QStringLiteral("txtLineNo"));
  txtLineNo->setText(QStringLiteral("1"));
  // A valid line number is written back in its normalized form; invalid text is left as typed.
  connect(txtLineNo, &QLineEdit::editingFinished, this, [this] {
    if (const auto line = VarsEditor::lineNumber(txtLineNo->text(), editor_->slotCount()))
      txtLineNo->setText(QString::number(*line));
  });

  auto* grid = new QGridLayout(fraValue);
  grid->addWidget(makeLabel("lblType", "Type : #13014"), 0, 0);
  grid->addWidget(cmbValueType, 0, 1, 1, 3);
  grid->addWidget(makeLabel("lblValue", "Value#13013"), 1, 0);
  grid->addWidget(txtValue, 1, 1, 1, 3);
  // The file buttons are created first and placed in row 2 after both exist.
  makeButton(OpenFile, "cmdValue11", "...#13001")
      ->setToolTip(QStringLiteral("Load a file into the variable#13002"));
  makeButton(SaveFile, "cmdValue10", "...#13003")->setToolTip(QStringLiteral("Save the variable to a file#13004"));
  grid->addWidget(cmdValue[OpenFile], 2, 1);
  grid->addWidget(cmdValue[SaveFile], 2, 2);
  auto* getPut = new QHBoxLayout;
  getPut->addWidget(makeButton(Get, "cmdValue0", "&Get#13011"));
  getPut->addWidget(makeButton(Put, "cmdValue1", "&Put#13012"));
  grid->addLayout(getPut, 2, 3);
  grid->addWidget(optHelp[0], 3, 0, 1, 2);
  grid->addWidget(optHelp[1], 3, 2, 1, 2);
  grid->addWidget(txtHelp, 4, 0, 1, 4);
  auto* textButtons = new QHBoxLayout;
  textButtons->addStretch(1);
  textButtons->addWidget(makeButton(GetText, "cmdValue2", "G&et#13010"));
  textButtons->addWidget(makeButton(PutText, "cmdValue3", "P&ut#13009"));
  grid->addLayout(textButtons, 5, 0, 1, 4);

  grid->addWidget(makeLabel("lblBreakPoint", "Break Point#13016"), 6, 0, 1, 2);
  grid->addWidget(makeButton(ToggleBreakPoint, "cmdValue4", "&Toggle#13008"), 6, 2);
  grid->addWidget(makeButton(ClearBreakPoints, "cmdValue5", "&Clear#13007"), 6, 3);
  grid->addWidget(makeLabel("lblBookmark", "Bookmark#13017"), 7, 0, 1, 2);
  grid->addWidget(makeButton(ToggleBookmark, "cmdValue6", "To&ggle#13006"), 7, 2);
  grid->addWidget(makeButton(ClearBookmarks, "cmdValue9", "C&lear#13005"), 7, 3);
  // The arrow buttons have no caption; they show a style icon and a tooltip from the text list.
  auto* previous = makeButton(PreviousBookmark, "cmdValue7", "");
  previous->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  previous->setToolTip(LStr(kPreviousBookmarkTip));
  auto* next = makeButton(NextBookmark, "cmdValue8", "");
  next->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  next->setToolTip(LStr(kNextBookmarkTip));
  grid->addWidget(previous, 8, 2);
  grid->addWidget(next, 8, 3);
  grid->addWidget(makeLabel("lblLineNo", "Line No. : #13018"), 9, 0);
  grid->addWidget(txtLineNo, 9, 1, 1, 2);
  grid->addWidget(makeButton(Jump, "cmdValue12", "Jump#13019"), 9, 3);
  grid->setColumnStretch(1, 1);

  // The picture is a child of the window, not the frame, so the layout rules place it separately.
  imgThumbnail = new QLabel(this);
  imgThumbnail->setObjectName(QStringLiteral("imgThumbnail"));
  imgThumbnail->setScaledContents(true);
  imgThumbnail->setFrameShape(QFrame::StyledPanel);
}

// The designed layout, widened to what the interface language's texts need;
// it is also the smallest size the resize rules work from.
void frmVarMon::placeAtLoad() {
  // The frame is at least 280 pixels wide.
  const QSize frame = fraValue->sizeHint().expandedTo(QSize(280, 0));
  // The grid is at least 530 by 420 pixels and at least 120 pixels taller than the frame, which
  // leaves room for the picture.
  const QRect grid(QPoint(kMargin, kMargin), kDesignedGrid.expandedTo(QSize(0, frame.height() + 120)));
  const int frameLeft = grid.right() + 1 + TwipsToPixels(200, logicalDpiX());
  loadLayout_.grid = grid;
  loadLayout_.frame = QRect(QPoint(frameLeft, kMargin), frame);
  // The picture starts one margin below the frame and ends one margin above the grid's bottom.
  // With the grid at y 8 and 420 high (bottom 427) and a frame 300 high, its top is 316 and its
  // height is 427 - 8 - 300 - 8 = 111.
  loadLayout_.picture = QRect(frameLeft, kMargin * 2 + frame.height(), frame.width(),
                              grid.bottom() - kMargin - frame.height() - kMargin);
  // The window reaches 200 twips past the frame and 180 twips below the grid's height, matching
  // the margins layoutVarMon keeps.
  loadSize_ = QSize(frameLeft + frame.width() + TwipsToPixels(200, logicalDpiX()),
                    grid.height() + TwipsToPixels(180, logicalDpiY()));
  resize(loadSize_);
  // Below the load size each dimension keeps its load layout, so half the load size is the
  // smallest window allowed.
  setMinimumSize(loadSize_ / 2);
  // The layout is worked from size() because the window may not have taken exactly the requested
  // size.
  const VarMonLayout layout = layoutVarMon(loadLayout_, loadSize_, size(), logicalDpiX());
  grdVars->setGeometry(layout.grid);
  fraValue->setGeometry(layout.frame);
  imgThumbnail->setGeometry(layout.picture);
}

void frmVarMon::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Resize events that arrive before placeAtLoad has set the load size are ignored.
  if (loadSize_.isEmpty()) return;
  const VarMonLayout layout = layoutVarMon(loadLayout_, loadSize_, size(), logicalDpiX());
  grdVars->setGeometry(layout.grid);
  fraValue->setGeometry(layout.frame);
  imgThumbnail->setGeometry(layout.picture);
}

QString frmVarMon::VarsHelp(int slot) const { return varsTexts_.VarsHelp(slot); }
void frmVarMon::setVarsHelp(int slot, const QString& text) { varsTexts_.setVarsHelp(slot, text); }
QString frmVarMon::VarsMacro(int slot) const { return varsTexts_.VarsMacro(slot); }
void frmVarMon::setVarsMacro(int slot, const QString& text) { varsTexts_.setVarsMacro(slot, text); }

void frmVarMon::typeChosen(int entry) {
  // A QComboBox reports -1 when no item is current.
  if (entry < 0) return;
  const int code = VarsTypeList::code(entry);
  if (VarsTypeList::valueUsable(code))
    EnableField(txtValue);
  else
    DisableField(txtValue);
  cmdValue[Put]->setEnabled(VarsTypeList::putUsable(code));
  cmdValue[OpenFile]->setEnabled(VarsTypeList::filesUsable(code));
  cmdValue[SaveFile]->setEnabled(VarsTypeList::filesUsable(code));
}

// A missing current item counts as entry 0.
int frmVarMon::currentCode() const { return VarsTypeList::code(std::max(cmbValueType->currentIndex(), 0)); }

void frmVarMon::refreshVisibleRows() {
  // Guards against reentry, because processEvents in the pass can run the timer or a command
  // again; an empty grid needs no pass.
  if (refreshing_ || !model_->slotCount()) return;
  refreshing_ = true;
  // rowAt gives -1 where no row lies. When the viewport reaches past the last row, bottom becomes
  // the last slot.
  const int top = std::max(grdVars->rowAt(0), 0);
  int bottom = grdVars->rowAt(grdVars->viewport()->height() - 1);
  if (bottom < 0) bottom = model_->slotCount() - 1;
  // The timer is running only when its timeout called this. runCommand stops it first, and
  // showEvent calls this before starting it.
  const bool fromTimer = timVars->isActive();
  // The model tells the grid of changed rows only after the pass, so the
  // events run between rows draw nothing and only changed rows are redrawn.
  model_->refresh(top + 1, bottom + 1, [this, fromTimer] {
    // A timer pass yields to events after each slot and stops as soon as something stops the
    // timer; other passes read every visible slot without yielding.
    if (!fromTimer) return true;
    QCoreApplication::processEvents();
    return timVars->isActive();
  });
  refreshing_ = false;
}

void frmVarMon::runCommand(int index) {
  // Stopping the timer also ends any timer pass in progress through its keepGoing check.
  timVars->stop();
  try {
    command(index);
  } catch (const AutomationError& error) {
    prompts().messageBox(error.description(), MsgBox::Exclamation, applicationTitle());
  } catch (const std::exception& error) {
    prompts().messageBox(QString::fromLocal8Bit(error.what()), MsgBox::Exclamation, applicationTitle());
  }
  // A window that is hidden stays without a timer; showEvent restarts it.
  if (!isVisible()) return;
  refreshVisibleRows();
  timVars->start();
}

void frmVarMon::command(int index) {
  // The slot is read once, before the command can move the current cell.
  const int slot = currentSlot();
  switch (index) {
    case Get: getValue(); break;
    case Put: putValue(); break;
    case GetText: getText(); break;
    case PutText: putText(); break;
    case ToggleBreakPoint: editor_->toggleBreakPoint(slot); break;
    case ClearBreakPoints: editor_->clearBreakPoints(); break;
    case ToggleBookmark: model_->toggleBookmark(slot); break;
    case PreviousBookmark: moveToBookmark(false); break;
    case NextBookmark: moveToBookmark(true); break;
    case ClearBookmarks: model_->clearBookmarks(); break;
    case SaveFile: saveFile(); break;
    case OpenFile: openFile(); break;
    case Jump: jump(); break;
    default: break;
  }
}

// A view with no current cell acts on slot 1.
int frmVarMon::currentSlot() const { return std::max(grdVars->currentIndex().row(), 0) + 1; }

// Lists the slots from the current slot to the far end of the selected block that holds it. With
// slots 4 to 8 selected and slot 8 current, it gives 8, 7, 6, 5, 4; with slot 6 current, the top
// is taken, giving 6, 5, 4. If no range holds the current slot, only the current slot is listed.
QList<int> frmVarMon::selectedSlots() const {
  const int current = currentSlot();
  int other = current;
  for (const QItemSelectionRange& range : grdVars->selectionModel()->selection()) {
    if (range.top() + 1 > current || range.bottom() + 1 < current) continue;
    other = range.top() + 1 == current ? range.bottom() + 1 : range.top() + 1;
  }
  QList<int> result;
  const int step = other >= current ? 1 : -1;
  for (int slot = current;; slot += step) {
    result << slot;
    if (slot == other) break;
  }
  return result;
}

void frmVarMon::selectSlots(int slot, int otherSlot) {
  scrollToTopUnlessVisible(slot);
  const int column = std::max(grdVars->currentIndex().column(), 0);
  QItemSelectionModel* selection = grdVars->selectionModel();
  // NoUpdate moves the current cell without touching the selection, which is then set to whole
  // rows.
  selection->setCurrentIndex(model_->index(slot - 1, column), QItemSelectionModel::NoUpdate);
  selection->select(QItemSelection(model_->index(std::min(slot, otherSlot) - 1, 0),
                                   model_->index(std::max(slot, otherSlot) - 1, VarsGridModel::ColumnCount - 1)),
                    QItemSelectionModel::ClearAndSelect);
}

void frmVarMon::makeCurrent(int slot, int column) {
  grdVars->setCurrentIndex(model_->index(slot - 1, column));
}

void frmVarMon::scrollToTopUnlessVisible(int slot) {
  const int top = grdVars->rowAt(0);
  const int bottom = grdVars->rowAt(grdVars->viewport()->height() - 1);
  const int row = slot - 1;
  // The view scrolls only when the row is out of view, and then puts it at the top. A bottom of -1
  // means the view reaches past the last row, so rows below the top count as visible.
  if (top < 0 || row < top || (bottom >= 0 && row > bottom))
    grdVars->scrollTo(model_->index(row, 0), QAbstractItemView::PositionAtTop);
}

void frmVarMon::getValue() {
  const int slot = currentSlot();
  makeCurrent(slot, VarsGridModel::Value);
  const VarsEditor::Reading reading = editor_->get(slot);
  // A reading with bytes shows them as a picture and leaves the value box as it was; any other
  // reading clears the picture.
  if (reading.bytes) {
    showPicture(*reading.bytes);
  } else {
    clearPicture();
    txtValue->setText(reading.shown.text);
  }
  // Setting the entry triggers typeChosen, which enables the controls for the type read.
  cmbValueType->setCurrentIndex(VarsTypeList::entryOf(reading.shown.code));
}

// Writes the entered value to every slot selectedSlots lists.
void frmVarMon::putValue() { editor_->put(selectedSlots(), currentCode(), txtValue->text()); }

void frmVarMon::getText() {
  const int slot = currentSlot();
  const bool help = optHelp[0]->isChecked();
  makeCurrent(slot, help ? VarsGridModel::Help : VarsGridModel::Macro);
  txtHelp->setPlainText(editor_->text(slot, help ? VarsEditor::TextKind::Help : VarsEditor::TextKind::Macro));
}

void frmVarMon::putText() {
  const auto kind = optHelp[0]->isChecked() ? VarsEditor::TextKind::Help : VarsEditor::TextKind::Macro;
  editor_->putText(selectedSlots(), kind, txtHelp->toPlainText());
  // The project is marked modified only when its m_chkSaveHelp property is set.
  if (project_.properties.m_chkSaveHelp) project_.setModified(true);
}

void frmVarMon::moveToBookmark(bool forward) {
  const int slot = currentSlot();
  const auto found = forward ? model_->bookmarks().next(slot) : model_->bookmarks().previous(slot);
  // Nothing moves when there is no bookmark in that direction.
  if (!found) return;
  scrollToTopUnlessVisible(*found);
  makeCurrent(*found, std::max(grdVars->currentIndex().column(), 0));
}

void frmVarMon::saveFile() {
  const QString path = ShowFileDialog(FileDialogMode::Save, LStr(kFileFilter), {},
                                      FileDialogFlags::OverwritePrompt | FileDialogFlags::HideReadOnly);
  // An empty path means the dialog was cancelled.
  if (!path.isEmpty()) editor_->saveBytes(currentSlot(), path);
}

void frmVarMon::openFile() {
  const QString path = ShowFileDialog(FileDialogMode::Open, LStr(kFileFilter), {});
  if (path.isEmpty()) return;
  // The loaded bytes are also shown as a picture.
  const QByteArray bytes = editor_->loadBytes(currentSlot(), path);
  showPicture(bytes);
}

void frmVarMon::jump() {
  const auto line = VarsEditor::lineNumber(txtLineNo->text(), editor_->slotCount());
  if (!line) return;
  scrollToTopUnlessVisible(*line);
  makeCurrent(*line, std::max(grdVars->currentIndex().column(), 0));
}

// The picture goes through "Temp.bmp" in the user's data folder, so that the
// file holds the last bytes shown; any failure leaves the picture as it was.
void frmVarMon::showPicture(const QByteArray& bytes) {
  QSaveFile file(UserDataFolder() + kPictureFile);
  // QSaveFile replaces the file only on commit, so a failed write leaves both the old file and the
  // old picture in place.
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) return;
  QPixmap picture;
  // Bytes that do not load as an image leave the old picture shown.
  if (picture.load(file.fileName())) imgThumbnail->setPixmap(picture);
}

void frmVarMon::clearPicture() { imgThumbnail->clear(); }

bool frmVarMon::pictureShown() const { return !imgThumbnail->pixmap().isNull(); }

bool frmVarMon::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress)
    ctrlClick_ = static_cast<QMouseEvent*>(event)->modifiers() & Qt::ControlModifier;
  return QWidget::eventFilter(watched, event);
}

void frmVarMon::gridClicked() {
  if (ctrlClick_)
    QGuiApplication::clipboard()->setText(QString::number(currentSlot()));
}

void frmVarMon::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // The timer restarts whenever the visible window becomes active again.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible()) timVars->start();
}

void frmVarMon::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  refreshVisibleRows();
  timVars->start();
}

void frmVarMon::hideEvent(QHideEvent* event) {
  timVars->stop();
  QWidget::hideEvent(event);
}

void frmVarMon::closeEvent(QCloseEvent* event) {
  // The close is refused and the window is hidden instead, so the editor and its grid survive;
  // hideEvent stops the timer.
  event->ignore();
  hide();
}

}  // namespace tarvix
