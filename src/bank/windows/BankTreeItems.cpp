#include "bank/windows/BankTreeItems.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QStyle>

#include "bank/BankNames.h"
#include "platform/windows/ToolIcons.h"

namespace tarvix::BankItem {
namespace {

constexpr int kIconSize = 16;

// A node picture, with the lock drawn over its lower right corner for a
// locked node; made once per kind, a bank holds thousands of nodes.
QIcon nodeIcon(QStyle::StandardPixmap picture, bool locked) {
  static QHash<int, QIcon> made;
  const int key = int(picture) * 2 + int(locked);
  if (const auto found = made.constFind(key); found != made.cend()) return *found;
  QPixmap pixmap = QApplication::style()->standardIcon(picture).pixmap(kIconSize, kIconSize);
  if (locked) {
    QPainter painter(&pixmap);
    const int half = kIconSize / 2 + 2;
    painter.drawPixmap(kIconSize - half, kIconSize - half, ToolIcon(QStringLiteral("lock")).pixmap(half, half));
  }
  return *made.insert(key, QIcon(pixmap));
}

}  // namespace

bool effectiveLock(const QTreeWidgetItem* item) {
  if (ownLock(item)) return true;
  return kind(item) == BankNodeKind::Program && item->parent() && ownLock(item->parent());
}

QString fullPath(const QTreeWidgetItem* item) {
  // The root shows its name in the interface language; paths always carry
  // the stored one.
  const auto name = [](const QTreeWidgetItem* node) {
    return kind(node) == BankNodeKind::Root ? BankRootText() : node->text(0);
  };
  QString path = name(item);
  for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) path = name(up) + u'\\' + path;
  return path;
}

qint64 keyNumber(const QTreeWidgetItem* item) { return key(item).section(u'\\', 0, 0).toLongLong(); }

void setKey(QTreeWidgetItem* item, qint64 number) {
  item->setData(0, Key, QString::number(number) + u'\\' + fullPath(item));
}

void setLock(QTreeWidgetItem* item, bool locked) {
  item->setData(0, Locked, locked);
  showImage(item);
}

void showImage(QTreeWidgetItem* item) {
  switch (kind(item)) {
    case BankNodeKind::Root: item->setIcon(0, rootIcon()); break;
    case BankNodeKind::Category:
      item->setIcon(0, nodeIcon(item->isExpanded() ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon, ownLock(item)));
      break;
    case BankNodeKind::Program: item->setIcon(0, nodeIcon(QStyle::SP_FileIcon, ownLock(item))); break;
  }
}

QIcon rootIcon() { return QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon); }

}  // namespace tarvix::BankItem
