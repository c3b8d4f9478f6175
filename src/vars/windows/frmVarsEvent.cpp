/*
 * Runs the Vars event handler window around a VarsEventEditor, which owns the handler file list
 * and the bindings model shown in the grid. The constructor builds the controls, localizes them,
 * fills the combo box, attaches the model and places everything before it connects the combo's
 * change signal, so filling the list is never reported as a choice. The buttons forward to the
 * editor; placeAtLoad seeds layout_ with designed sizes, and applyLayout fits them to the window
 * on each resize. The finished_ flag decides in closeEvent whether the editor is told to drop the
 * edits.
 */
#include "vars/windows/frmVarsEvent.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include "lang/windows/LocalizeForm.h"
#include "project/Project.h"
#include "vars/VarsBindingModel.h"
#include "vars/VarsEventEditor.h"
#include "vars/windows/BindingGridView.h"

namespace tarvix {
namespace {

// The window as designed, in pixels.
constexpr QSize kDesignedClient(440, 330);
constexpr int kMargin = 8;
// Share of the grid's width given to the VarsId column: a 400-pixel grid gives it int(400 * 0.25)
// = 100 pixels.
constexpr double kVarsIdShare = 0.25;
// The Handler column gets int(400 * 0.70) = 280 of those 400 pixels, so about 5 percent of the
// width stays unassigned.
constexpr double kHandlerShare = 0.70;

}  // namespace

frmVarsEvent::frmVarsEvent(Project& project, QWidget* owner)
    : QWidget(owner, Qt::Window), editor_(std::make_unique<VarsEventEditor>(project)) {
  setObjectName(QStringLiteral("frmVarsEvent"));
  setWindowTitle(QStringLiteral("Vars Event Handler#15000"));
  // The window is deleted once it closes, so each close ends this object and its editor.
  setAttribute(Qt::WA_DeleteOnClose);
  buildControls();
  LocalizeForm(this);
  cmbScript->addItems(editor_->handlerFiles());
  cmbScript->setCurrentIndex(0);
  grdEvent->setModel(&editor_->bindings());
  placeAtLoad();
  connect(cmbScript, &QComboBox::currentIndexChanged, this, [this] { editor_->handlerFileChosen(); });
  const int initial = editor_->initialHandlerFile();
  // Qt emits currentIndexChanged only when the index really changes, and the combo already stands
  // at 0, so an initial entry of 0 would pass without a signal.
  cmbScript->setCurrentIndex(initial);
  // The choice at load counts as a choice even when it selects the first entry.
  if (initial == 0) editor_->handlerFileChosen();
  connect(cmdAdd, &QPushButton::clicked, this, &frmVarsEvent::addBinding);
  connect(cmdDelete, &QPushButton::clicked, this, &frmVarsEvent::deleteBinding);
  connect(cmdOK, &QPushButton::clicked, this, &frmVarsEvent::okClicked);
  connect(cmdClose, &QPushButton::clicked, this, &frmVarsEvent::closeClicked);
  // Edits of one project's bindings must not reach the next project.
  connect(&project, &Project::aboutToReplaceEventBindings, this, [this] {
    // Setting finished_ before close makes closeEvent skip the editor's close call.
    finished_ = true;
    close();
  });
}

// Members such as editor_, which owns the model, are destroyed before the base QWidget deletes its
// child grid. Detaching the model here keeps the grid from pointing at a destroyed model.
frmVarsEvent::~frmVarsEvent() { grdEvent->setModel(nullptr); }

void frmVarsEvent::buildControls() {
  const auto makeButton = [](const char* name, const char* caption, QWidget* parent) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
  };
  lblScript = new QLabel(QStringLiteral("Handler Script : #15006"), this);
  lblScript->setObjectName(QStringLiteral("lblScript"));
  cmbScript = new QComboBox(this);
  cmbScript->setObjectName(QStringLiteral("cmbScript"));
  fraEvent = new QGroupBox(QStringLiteral("Event List :#15002"), this);
  fraEvent->setObjectName(QStringLiteral("fraEvent"));
  grdEvent = new BindingGridView(fraEvent);
  grdEvent->setObjectName(QStringLiteral("grdEvent"));
  grdEvent->setSelectionBehavior(QAbstractItemView::SelectItems);
  grdEvent->setSelectionMode(QAbstractItemView::SingleSelection);
  // Typing any key or clicking a selected cell starts editing it, as well as a double click.
  grdEvent->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  grdEvent->verticalHeader()->hide();
  cmdAdd = makeButton("cmdAdd", "&Add#15003", fraEvent);
  cmdDelete = makeButton("cmdDelete", "&Delete#15004", fraEvent);
  cmdOK = makeButton("cmdOK", "&OK#15001", this);
  cmdClose = makeButton("cmdClose", "&Close#15005", this);
}

// The designed places, with buttons and the label as wide as their texts
// need; the resize rules then fit them to the window.
void frmVarsEvent::placeAtLoad() {
  // A rectangle at the origin with the widget's preferred size, moved into place by the caller.
  const auto sized = [](QWidget* widget) { return QRect(QPoint(), widget->sizeHint()); };
  // The label sits 3 pixels lower than the combo box's top, at (8, 11).
  const QRect label = sized(lblScript).translated(kMargin, kMargin + 3);
  lblScript->setGeometry(label);
  // QRect::right() is left + width - 1, so the combo starts 5 pixels past the label's last column.
  // Its 200-pixel width is only the seed that layoutVarsEvent adjusts.
  layout_.handlerList = QRect(label.right() + 5, kMargin, 200, cmbScript->sizeHint().height());
  // Both frame buttons share one width, the wider text's need but never below 80 pixels.
  const int buttonWidth = std::max({cmdAdd->sizeHint().width(), cmdDelete->sizeHint().width(), 80});
  const int bottomWidth = std::max({cmdOK->sizeHint().width(), cmdClose->sizeHint().width(), 80});
  // The y offset clears the group box title, one font height plus 6 pixels. The x of 0 is left for
  // layoutVarsEvent to set.
  layout_.add = QRect(0, fraEvent->fontMetrics().height() + 6, buttonWidth, cmdAdd->sizeHint().height());
  layout_.remove = layout_.add;
  layout_.ok = QRect(0, 0, bottomWidth, cmdOK->sizeHint().height());
  layout_.close = layout_.ok;
  // The frame starts kMargin below the combo: with the combo at y 8 and 22 pixels high, bottom()
  // is 29 and the frame's y is 38. Its zero size is filled in by the layout function.
  layout_.frame = QRect(0, layout_.handlerList.bottom() + 1 + kMargin, 0, 0);
  layout_.grid = QRect(0, layout_.add.bottom() + 1 + 6, 0, 0);
  // The window may shrink to half its designed size, 220 x 165.
  setMinimumSize(kDesignedClient / 2);
  resize(kDesignedClient);
  applyLayout();
}

void frmVarsEvent::applyLayout() {
  // The result replaces layout_, so each later resize starts from the last fitted layout and not
  // from the seeds.
  layout_ = layoutVarsEvent(layout_, size(), logicalDpiX());
  cmbScript->setGeometry(layout_.handlerList);
  fraEvent->setGeometry(layout_.frame);
  grdEvent->setGeometry(layout_.grid);
  cmdAdd->setGeometry(layout_.add);
  cmdDelete->setGeometry(layout_.remove);
  cmdOK->setGeometry(layout_.ok);
  cmdClose->setGeometry(layout_.close);
  // Read after the grid has its new geometry, so the column widths follow the fitted size.
  const int width = grdEvent->width();
  grdEvent->setColumnWidth(VarsBindingModel::VarsId, int(width * kVarsIdShare));
  grdEvent->setColumnWidth(VarsBindingModel::Handler, int(width * kHandlerShare));
}

void frmVarsEvent::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Nothing is laid out until the constructor has attached the model. After the destructor
  // detaches it, resizes no longer touch the controls.
  if (grdEvent->model()) applyLayout();
}

// The index is -1 when no entry is selected, for example in an empty combo box.
bool frmVarsEvent::handlerFileSelected() const { return cmbScript->currentIndex() >= 0; }

void frmVarsEvent::addBinding() {
  editor_->add(handlerFileSelected());
  const int last = editor_->bindings().rowCount() - 1;
  // The new binding is taken to be the last row, and its VarsId cell becomes current. An empty
  // model leaves the current cell alone.
  if (last >= 0) grdEvent->setCurrentIndex(editor_->bindings().index(last, VarsBindingModel::VarsId));
}

void frmVarsEvent::deleteBinding() {
  // Without a current cell, -1 is passed and the editor decides what removing nothing means.
  const int row = grdEvent->currentIndex().isValid() ? grdEvent->currentIndex().row() : -1;
  // When remove reports true, the combo moves to its last entry.
  if (editor_->remove(row, handlerFileSelected())) cmbScript->setCurrentIndex(cmbScript->count() - 1);
}

void frmVarsEvent::okClicked() {
  // When the editor refuses, the window stays open with the edits kept.
  if (!editor_->ok(cmbScript->currentText())) return;
  finished_ = true;
  close();
}

void frmVarsEvent::closeClicked() { close(); }

// Every way of closing other than a successful OK drops the edits.
void frmVarsEvent::closeEvent(QCloseEvent* event) {
  // Runs only when the close did not come from a successful OK or a project change. Setting
  // finished_ afterwards keeps a second close from calling the editor again.
  if (!finished_) editor_->close();
  finished_ = true;
  event->accept();
}

}  // namespace tarvix
