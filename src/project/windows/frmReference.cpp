/*
 * Shows and edits a UserObjectEditor working list as a checkable three-column tree. Every load,
 * add and remove goes to editor_ first, and then fillList rebuilds all rows from editor_.items().
 * Because of that, a row's position equals its index in the editor, and removing, ticking and the
 * Remove button's state rely on this. Ticks flow back through itemTicked, and filling_ keeps the
 * rebuild's own check changes from being written back. OK only hides the dialog, so editor_ and
 * its list outlive it for the owner's SaveListObject and Update calls.
 */
#include "project/windows/frmReference.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "base/PromptService.h"
#include "lang/modLocale.h"
#include "lang/windows/LocalizeForm.h"

namespace tarvix {

namespace {

// The shared name, class name and description columns share the list's width 30:30:40.
constexpr int kColumnShares[] = {30, 30, 40};

}  // namespace

frmReference::frmReference(QWidget* owner) : QDialog(owner) {
  setObjectName(QStringLiteral("frmReference"));
  setWindowTitle(QStringLiteral("Object Reference#14000"));
  txtUserName = new QLineEdit(this);
  txtCreateString = new QLineEdit(this);
  txtDescription = new QLineEdit(this);
  chkAddToolMenu = new QCheckBox(QStringLiteral("Add to 'Tool' menu#14008"), this);
  lstObject = new QTreeWidget(this);
  lstObject->setRootIsDecorated(false);
  lstObject->setHeaderLabels({QStringLiteral("Shared Name#237"), QStringLiteral("Class Name#238"),
                              QStringLiteral("Description#256")});
  // Off so that the last column keeps the width sizeColumns gives it, instead of stretching over
  // the remainder.
  lstObject->header()->setStretchLastSection(false);
  cmdAdd = new QPushButton(QStringLiteral("&Add#14003"), this);
  cmdRemove = new QPushButton(QStringLiteral("&Remove#14002"), this);
  cmdOK = new QPushButton(QStringLiteral("OK#14001"), this);
  cmdOK->setDefault(true);

  auto* grid = new QGridLayout(this);
  grid->addWidget(new QLabel(QStringLiteral("Shared Name :#14005"), this), 0, 0);
  grid->addWidget(txtUserName, 0, 1);
  grid->addWidget(new QLabel(QStringLiteral("Class Name :#14004"), this), 1, 0);
  grid->addWidget(txtCreateString, 1, 1);
  grid->addWidget(new QLabel(QStringLiteral("Description :#14007"), this), 2, 0);
  grid->addWidget(txtDescription, 2, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(chkAddToolMenu);
  buttons->addStretch();
  buttons->addWidget(cmdAdd);
  buttons->addWidget(cmdRemove);
  grid->addLayout(buttons, 3, 0, 1, 2);
  grid->addWidget(new QLabel(QStringLiteral("User-shared Object List :#14006"), this), 4, 0, 1, 2);
  grid->addWidget(lstObject, 5, 0, 1, 2);
  auto* closing = new QHBoxLayout;
  closing->addStretch();
  closing->addWidget(cmdOK);
  grid->addLayout(closing, 6, 0, 1, 2);
  grid->setRowStretch(5, 1);

  connect(cmdAdd, &QPushButton::clicked, this, &frmReference::addItem);
  connect(cmdRemove, &QPushButton::clicked, this, &frmReference::removeItem);
  // OK hides the dialog without ending it with a result, and nothing is saved here.
  connect(cmdOK, &QPushButton::clicked, this, &QDialog::hide);
  // itemChanged also fires for the setCheckState calls that fillList makes; itemTicked drops those
  // through filling_.
  connect(lstObject, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { itemTicked(item); });
  connect(lstObject, &QTreeWidget::currentItemChanged, this, [this] { selectionMoved(); });
  LocalizeForm(this);
  resize(480, 360);
}

// The rows are rebuilt even when loading fails, so the list shows whatever the editor then holds.
bool frmReference::LoadListObject(const UserObjectList& definitions) {
  const bool loaded = editor_.LoadListObject(definitions);
  fillList();
  return loaded;
}

std::optional<UserObjectList> frmReference::SaveListObject() {
  auto list = editor_.SaveListObject();
  if (!list) prompts().messageBox(QStringLiteral("Faild in Saving User Object."), MsgBox::OkOnly, applicationTitle());
  return list;
}

void frmReference::fillList() {
  filling_ = true;
  lstObject->clear();
  for (const auto& item : editor_.items()) {
    auto* row = new QTreeWidgetItem(lstObject, {item.userName, item.createString, item.description});
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, item.checked ? Qt::Checked : Qt::Unchecked);
    // Locked definitions stand out in the highlight colour; the offered
    // default in the colour of an active title bar.
    if (item.locked || item.isDefault) {
      // A row that is both locked and the default takes the Link colour, since isDefault is tested
      // first.
      const QColor colour = palette().color(QPalette::Active, item.isDefault ? QPalette::Link : QPalette::Highlight);
      for (int column = 0; column < 3; ++column) row->setForeground(column, colour);
    }
  }
  filling_ = false;
  // The current item may be gone after clear(), so the Remove button's state is worked out anew
  // for the rebuilt rows.
  selectionMoved();
}

void frmReference::addItem() {
  try {
    // A non-zero result is the number of the refusal text. On refusal the list is left as it is,
    // and the typed fields keep their text.
    const int refusal = editor_.add(txtUserName->text(), txtCreateString->text(), txtDescription->text(),
                                    chkAddToolMenu->isChecked());
    if (refusal != 0) {
      prompts().messageBox(LStr(refusal), MsgBox::Information, applicationTitle());
      return;
    }
    fillList();
  } catch (...) {
    prompts().messageBox(LStr(241), MsgBox::Information, applicationTitle());
  }
}

void frmReference::removeItem() {
  const int index = lstObject->indexOfTopLevelItem(lstObject->currentItem());
  // With no current row the index is -1 and nothing happens.
  if (index < 0 || !editor_.canRemove(index)) return;
  if (!editor_.remove(index)) {
    prompts().messageBox(LStr(242), MsgBox::Information, applicationTitle());
    return;
  }
  fillList();
}

void frmReference::itemTicked(QTreeWidgetItem* item) {
  if (filling_) return;
  editor_.setChecked(lstObject->indexOfTopLevelItem(item), item->checkState(0) == Qt::Checked);
}

void frmReference::selectionMoved() {
  cmdRemove->setEnabled(editor_.canRemove(lstObject->indexOfTopLevelItem(lstObject->currentItem())));
}

void frmReference::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  sizeColumns();
}

// Column widths need the laid-out list, so they are set on showing and again on every resize.
void frmReference::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  sizeColumns();
}

void frmReference::sizeColumns() {
  // The layout has placed the list by now; its frame is not part of the columns.
  layout()->activate();
  // For a list 400 pixels wide with a 1-pixel frame, width is 398 and the columns get 119, 119 and
  // 159; integer division leaves the spare pixel unused.
  const int width = lstObject->width() - 2 * lstObject->frameWidth();
  for (int column = 0; column < 3; ++column) lstObject->setColumnWidth(column, width * kColumnShares[column] / 100);
}

}  // namespace tarvix
