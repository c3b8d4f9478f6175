#pragma once

#include <QIcon>
#include <QString>
#include <QTreeWidgetItem>

#include "bank/BankCommands.h"

namespace tarvix {

// What a bank tree node carries: its identity (cat_id or prg_id), its kind,
// its own lock flag and its key (a per-run number, "\" and its full path).
namespace BankItem {
enum Role : int { Id = Qt::UserRole, Kind, Locked, Key };

inline qint64 id(const QTreeWidgetItem* item) { return item->data(0, Id).toLongLong(); }
inline BankNodeKind kind(const QTreeWidgetItem* item) { return BankNodeKind(item->data(0, Kind).toInt()); }
inline bool ownLock(const QTreeWidgetItem* item) { return item->data(0, Locked).toBool(); }
inline QString key(const QTreeWidgetItem* item) { return item->data(0, Key).toString(); }
// A program is locked by its own flag or its category's.
bool effectiveLock(const QTreeWidgetItem* item);
// The texts from the root down, joined by "\".
QString fullPath(const QTreeWidgetItem* item);
// The key's number; the full path follows the node's current place and text.
void setKey(QTreeWidgetItem* item, qint64 number);
qint64 keyNumber(const QTreeWidgetItem* item);
// Sets the lock flag and the picture that shows it.
void setLock(QTreeWidgetItem* item, bool locked);
void showImage(QTreeWidgetItem* item);
QIcon rootIcon();
}  // namespace BankItem

}  // namespace tarvix
