/*
 * Shows a PanelModel's current page as Qt widgets and turns the user's actions into model calls.
 * The model's signals drive the window: layoutChanged and pageChanged rebuild the tab bar and
 * every control widget, valuesRefreshed updates the shown values in place, and modeChanged
 * switches between run and edit looks. widgets_ is indexed by control index, with nullptr for
 * controls on other pages, so the index a button, input or event filter knows is the one the model
 * takes. In run mode buttons and inputs act; in edit mode the event filter turns mouse input into
 * dragging, menus and setup, and the canvas menu adds controls or removes the page.
 */
#include "engine/panel/PanelWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>

#include "base/PromptService.h"
#include "engine/panel/PanelModel.h"
#include "engine/texts/EngineTexts.h"

namespace tarvix::engine {

namespace {

// Style sheets for a lamp's light, swapped by refreshValues as the lamp's slot turns true or
// false.
const char* const kLampOn = "background:#2ecc40; border:1px solid #1b7a26; border-radius:8px;";
const char* const kLampOff = "background:#5a5a5a; border:1px solid #333; border-radius:8px;";

// The default caption and menu name for a kind. A kind outside the enumeration (addControlAt casts
// an int) gives an empty text.
QString kindTitle(ControlKind kind) {
  switch (kind) {
    case ControlKind::Label: return engineTexts().label;
    case ControlKind::Lamp: return engineTexts().lamp;
    case ControlKind::Display: return engineTexts().display;
    case ControlKind::Button: return engineTexts().button;
    case ControlKind::Input: return engineTexts().input;
  }
  return {};
}

// A lamp: a round light with its caption beside it.
QWidget* makeLamp(const PanelControl& control, QWidget* parent) {
  auto* lamp = new QWidget(parent);
  auto* row = new QHBoxLayout(lamp);
  row->setContentsMargins(0, 0, 0, 0);
  auto* light = new QLabel(lamp);
  // The object name is how refreshValues finds the light among the lamp's children.
  light->setObjectName(QStringLiteral("light"));
  light->setFixedSize(16, 16);
  // A new lamp starts dark; rebuild calls refreshValues right after building.
  light->setStyleSheet(QString::fromLatin1(kLampOff));
  row->addWidget(light);
  row->addWidget(new QLabel(control.caption, lamp), 1);
  return lamp;
}

}  // namespace

PanelWindow::PanelWindow(PanelModel& model, QWidget* parent)
    : QWidget(parent, Qt::Window), model_(model), toolBar_(new QToolBar), tabs_(new QTabBar), canvas_(new QWidget) {
  setWindowTitle(engineTexts().panelTitle);
  resize(640, 420);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(tabs_);
  layout->addWidget(canvas_, 1);
  canvas_->setAutoFillBackground(true);
  canvas_->setContextMenuPolicy(Qt::CustomContextMenu);

  runAction_ = toolBar_->addAction(engineTexts().panelRun);
  runAction_->setCheckable(true);
  // runAction_ carries the mode. refreshMode blocks its signals while it sets it from the model,
  // so a mode change that started in the model does not call start or stop again.
  connect(runAction_, &QAction::toggled, this, [this](bool run) { run ? model_.start() : model_.stop(); });
  toolBar_->addAction(engineTexts().addPage, this, [this] {
    // The proposed title is numbered one past the current page count: with 2 pages, newPageTitle
    // is filled with 3. A cancelled prompt gives no value and adds nothing.
    const auto title = prompts().inputBox(engineTexts().pageTitleQuestion, windowTitle(), engineTexts().newPageTitle.arg(model_.pageCount() + 1));
    if (title) model_.setPage(model_.addPage(*title));
  });

  // Tabs count from 0 and pages from 1: tab index 2 selects page 3.
  connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { model_.setPage(index + 1); });
  connect(canvas_, &QWidget::customContextMenuRequested, this, &PanelWindow::showCanvasMenu);
  connect(&model_, &PanelModel::layoutChanged, this, &PanelWindow::rebuild);
  connect(&model_, &PanelModel::pageChanged, this, &PanelWindow::rebuild);
  connect(&model_, &PanelModel::valuesRefreshed, this, &PanelWindow::refreshValues);
  connect(&model_, &PanelModel::modeChanged, this, &PanelWindow::refreshMode);
  rebuild();
  refreshMode();
}

QWidget* PanelWindow::controlWidget(int index) const { return widgets_.value(index); }

int PanelWindow::indexOf(QObject* widget) const {
  for (qsizetype i = 0; i < widgets_.size(); ++i)
    if (widgets_[i] == widget) return int(i);
  return -1;
}

void PanelWindow::rebuild() {
  // Without the blocker, removing and adding tabs would emit currentChanged and call setPage with
  // shifting indices, and setPage's pageChanged would start another rebuild while this one runs.
  const QSignalBlocker blocker(tabs_);
  while (tabs_->count() > 0) tabs_->removeTab(0);
  for (const QString& title : model_.layout().pages) tabs_->addTab(title);
  tabs_->setCurrentIndex(model_.page() - 1);

  // Later, not now: a rebuild may start inside an event of one of them.
  for (QWidget* widget : std::as_const(widgets_)) {
    if (!widget) continue;
    widget->hide();
    // The widget lives until deleteLater runs, so its events must no longer reach eventFilter.
    widget->removeEventFilter(this);
    widget->deleteLater();
  }
  widgets_.clear();
  const auto& controls = model_.layout().controls;
  for (qsizetype i = 0; i < controls.size(); ++i) {
    const PanelControl& control = controls[i];
    if (control.page != model_.page()) {
      // The placeholder keeps widgets_[i] aligned with control i.
      widgets_.append(nullptr);
      continue;
    }
    QWidget* widget = nullptr;
    const int index = int(i);
    switch (control.kind) {
      case ControlKind::Label: widget = new QLabel(control.caption, canvas_); break;
      case ControlKind::Lamp: widget = makeLamp(control, canvas_); break;
      case ControlKind::Display: {
        auto* display = new QLabel(canvas_);
        display->setFrameShape(QFrame::Panel);
        display->setFrameShadow(QFrame::Sunken);
        display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        display->setStyleSheet(QStringLiteral("background:#10281a; color:#7CFC9A; font-family:monospace; padding:2px 4px;"));
        widget = display;
        break;
      }
      case ControlKind::Button: {
        auto* button = new QPushButton(control.caption, canvas_);
        // The index is fixed when the widget is built. Each rebuild makes fresh widgets, so it
        // stays right as long as the layout has not changed since.
        connect(button, &QPushButton::clicked, this, [this, index] { model_.press(index); });
        widget = button;
        break;
      }
      case ControlKind::Input: {
        auto* edit = new QLineEdit(canvas_);
        edit->setPlaceholderText(control.caption);
        connect(edit, &QLineEdit::editingFinished, this, [this, index, edit] { inputFinished(index, edit); });
        widget = edit;
        break;
      }
    }
    widget->setGeometry(control.geometry);
    // Only a slot above 0 shows a tip: slot 12 gives "Vars(12)", slot 0 none.
    widget->setToolTip(control.slot > 0 ? QStringLiteral("Vars(%1)").arg(control.slot) : QString());
    // The filter is what gives edit mode its dragging and menus; in run mode it lets events
    // through.
    widget->installEventFilter(this);
    widget->show();
    widgets_.append(widget);
  }
  // New widgets need the current values and the current mode (buttons enabled, inputs read-only).
  refreshValues();
  refreshMode();
}

void PanelWindow::refreshValues() {
  const auto& controls = model_.layout().controls;
  // Both sizes bound the loop, since values can be refreshed before a rebuild has caught up with a
  // layout change.
  for (qsizetype i = 0; i < widgets_.size() && i < controls.size(); ++i) {
    QWidget* widget = widgets_[i];
    if (!widget) continue;
    // An input that has focus is left alone, so a refresh does not overwrite what the user is
    // typing.
    if (controls[i].kind == ControlKind::Display)
      static_cast<QLabel*>(widget)->setText(model_.displayText(int(i)));
    else if (controls[i].kind == ControlKind::Input && !widget->hasFocus())
      static_cast<QLineEdit*>(widget)->setText(model_.inputText(int(i)));
    else if (controls[i].kind == ControlKind::Lamp)
      widget->findChild<QLabel*>(QStringLiteral("light"))->setStyleSheet(QString::fromLatin1(model_.lampLit(int(i)) ? kLampOn : kLampOff));
  }
}

// A text the slot's type refuses is reported and the box shows the slot's
// value again; a written value is shown as the slot now holds it.
void PanelWindow::inputFinished(int index, QLineEdit* edit) {
  // editingFinished comes on Return and also on focus loss. Without a modification nothing is
  // written. Clearing the flag first stops a second signal, such as the one the message box's
  // focus change can cause, from writing the same text again.
  if (model_.mode() != 1 || !edit->isModified()) return;
  edit->setModified(false);
  QString error;
  if (!model_.input(index, edit->text(), &error)) {
    // The slot number is read only to name it in the message.
    const int slot = model_.layout().controls[index].slot;
    prompts().messageBox(engineTexts().inputRefused.arg(edit->text(), QString::number(slot), error), MsgBox::Exclamation,
                         applicationTitle());
  }
  edit->setText(model_.inputText(index));
}

// Edit mode shows controls as outlined placeholders that do not act.
void PanelWindow::refreshMode() {
  const bool run = model_.mode() == 1;
  {
    // Keeps setChecked from emitting toggled, which would call start or stop again.
    const QSignalBlocker blocker(runAction_);
    runAction_->setChecked(run);
  }
  QPalette palette = canvas_->palette();
  palette.setColor(QPalette::Window, run ? QColor(236, 239, 241) : QColor(250, 248, 232));
  canvas_->setPalette(palette);
  for (QWidget* widget : std::as_const(widgets_)) {
    if (!widget) continue;
    // widgets_ holds labels, lamp containers, buttons and line edits; the casts pick out the only
    // two kinds that act.
    if (auto* button = qobject_cast<QPushButton*>(widget)) button->setEnabled(run);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->setReadOnly(!run);
  }
  setWindowTitle(run ? engineTexts().panelTitle : engineTexts().panelEditTitle);
}

// kind is a ControlKind as int and position is in canvas coordinates. A lamp is 120 by 20, every
// other kind 120 by 28. A label gets no setup questions; it keeps its kind name as caption until
// it is set up.
void PanelWindow::addControlAt(int kind, const QPoint& position) {
  PanelControl control;
  control.kind = static_cast<ControlKind>(kind);
  control.page = model_.page();
  control.geometry = QRect(position, control.kind == ControlKind::Lamp ? QSize(120, 20) : QSize(120, 28));
  control.caption = kindTitle(control.kind);
  // A negative index means the model refused the control, so there is nothing to set up.
  const int index = model_.addControl(control);
  if (index >= 0 && control.kind != ControlKind::Label) setUpControl(index);
}

// Asks for the caption, the slot and, for a button, the value it writes.
// Cancelling any question keeps the control as it was.
void PanelWindow::setUpControl(int index) {
  if (index < 0 || index >= model_.layout().controls.size()) return;
  // A copy: the model is untouched until updateControl, so any early return leaves the control as
  // it was.
  PanelControl control = model_.layout().controls[index];
  const auto caption = prompts().inputBox(engineTexts().captionQuestion, windowTitle(), control.caption);
  if (!caption) return;
  control.caption = *caption;
  if (control.kind != ControlKind::Label) {
    const auto slot = prompts().inputBox(engineTexts().slotQuestion, windowTitle(), QString::number(control.slot));
    if (!slot) return;
    bool ok = false;
    // Surrounding spaces are dropped: " 12 " gives 12. A negative number or a text like "abc" is
    // refused; 0 is accepted.
    const int number = slot->trimmed().toInt(&ok);
    if (!ok || number < 0) {
      prompts().messageBox(engineTexts().slotNotNumber, MsgBox::Exclamation, windowTitle());
      return;
    }
    control.slot = number;
  }
  if (control.kind == ControlKind::Button) {
    const auto value = prompts().inputBox(engineTexts().buttonValueQuestion, windowTitle(),
                                          control.value.isEmpty() ? QStringLiteral("11,True") : control.value);
    if (!value) return;
    control.value = *value;
  }
  model_.updateControl(index, control);
}

void PanelWindow::showCanvasMenu(const QPoint& position) {
  // The canvas menu exists only in edit mode.
  if (model_.mode() == 1) return;
  QMenu menu(this);
  for (ControlKind kind : {ControlKind::Label, ControlKind::Lamp, ControlKind::Display, ControlKind::Button, ControlKind::Input})
    menu.addAction(engineTexts().addControl.arg(kindTitle(kind)), this, [this, kind, position] { addControlAt(int(kind), position); });
  menu.addSeparator();
  menu.addAction(engineTexts().removePage, this, [this] { model_.removePage(model_.page()); });
  // position is relative to the canvas; the menu needs screen coordinates.
  menu.exec(canvas_->mapToGlobal(position));
}

void PanelWindow::showControlMenu(int index, const QPoint& globalPosition) {
  QMenu menu(this);
  menu.addAction(engineTexts().controlProperties, this, [this, index] { setUpControl(index); });
  menu.addAction(engineTexts().removeControl, this, [this, index] { model_.removeControl(index); });
  menu.exec(globalPosition);
}

// In edit mode the controls do not act: a press starts a drag that moves the
// control, a right click opens its menu.
bool PanelWindow::eventFilter(QObject* watched, QEvent* event) {
  // Run mode passes every event on, so buttons and inputs work normally.
  if (model_.mode() == 1) return false;
  const int index = indexOf(watched);
  // Objects that are not control widgets of the current page get their events as usual.
  if (index < 0) return false;
  auto* widget = static_cast<QWidget*>(watched);
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::RightButton) {
        showControlMenu(index, mouse->globalPosition().toPoint());
      } else {
        dragIndex_ = index;
        // The press point inside the widget, kept so the same point stays under the cursor while
        // dragging.
        dragOffset_ = mouse->position().toPoint();
      }
      // Consuming the press keeps a button from clicking and an input from taking focus in edit
      // mode.
      return true;
    }
    case QEvent::MouseMove:
      if (dragIndex_ == index) {
        // mapToParent turns the cursor into canvas coordinates. With the press at (10,5) in the
        // widget and the cursor at (200,100) on the canvas, the top-left becomes (190,95). Each
        // coordinate is clamped at 0 so the control cannot go past the left or top edge.
        const QPoint topLeft = widget->mapToParent(static_cast<QMouseEvent*>(event)->position().toPoint()) - dragOffset_;
        widget->move(qMax(0, topLeft.x()), qMax(0, topLeft.y()));
      }
      return true;
    case QEvent::MouseButtonRelease:
      if (dragIndex_ == index) {
        dragIndex_ = -1;
        // The model learns the position only on release. Telling it during the drag would mean a
        // rebuild per move, deleting the widget being dragged.
        model_.moveControl(index, widget->pos());
      }
      return true;
    case QEvent::MouseButtonDblClick:
      setUpControl(index);
      return true;
    default:
      return false;
  }
}

void PanelWindow::closeEvent(QCloseEvent* event) {
  // Ignoring the close keeps the window and its widgets; hiding it lets it be shown again as it
  // was.
  event->ignore();
  hide();
}

}  // namespace tarvix::engine
