/*
 * Table model over the store's slots that keeps a cache of each row's texts. refresh pulls a range
 * of slots through the GetVarsStates command and compares each reply with the cache. It then
 * announces only the cells that differ. Bookmarks are kept locally, while the break-point mark
 * comes from each slot's attribute bit. Rows are 0-based and slots 1-based, so row = slot - 1
 * throughout.
 */
#include "vars/VarsGridModel.h"

#include <QBrush>
#include <QColor>

#include "dispatch/AutomationError.h"
#include "dispatch/SafeArray.h"
#include "engine/context/DataStoreLink.h"
#include "lang/modLocale.h"
#include "vars/VarsValueText.h"

namespace tarvix {
namespace {

// Background tints for odd-numbered slots, one per group.
const QColor kFirstGroupTint(188, 223, 223);
const QColor kSecondGroupTint(188, 238, 153);
// Heading text numbers, indexed by column in Column order.
constexpr int kHeadingTexts[] = {174, 175, 176, 177, 178, 258};
const QString kStatesCommand = QStringLiteral("GetVarsStates");

}  // namespace

VarsGridModel::VarsGridModel(Ref<engine::DataStoreLink> link, int slotCount, int firstGroupCount, QObject* parent)
    : QAbstractTableModel(parent),
      link_(std::move(link)),
      firstGroupCount_(firstGroupCount),
      rows_(std::size_t(std::max(slotCount, 0))),
      bookmarks_(slotCount, firstGroupCount + 1) {}

VarsGridModel::~VarsGridModel() = default;

int VarsGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : slotCount(); }

int VarsGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString VarsGridModel::text(int slot, int column) const {
  if (slot < 1 || slot > slotCount()) return {};
  const RowTexts& row = rows_[std::size_t(slot - 1)];
  switch (column) {
    // The number column comes from the slot itself and is never cached.
    case Number: return QString::number(slot);
    case Value: return row.value;
    case Type: return row.type;
    case Marks: return marks(slot);
    case Help: return row.help;
    case Macro: return row.macro;
    default: return {};
  }
}

QString VarsGridModel::marks(int slot) const {
  QString result;
  // Both marks join in this order, e.g. "[*][B]" for a break point on a bookmarked slot.
  if (rows_[std::size_t(slot - 1)].attribute & kBreakPointBit) result += QStringLiteral("[*]");
  if (bookmarks_.isSet(slot)) result += QStringLiteral("[B]");
  return result;
}

QVariant VarsGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int slot = index.row() + 1;
  if (role == Qt::DisplayRole) return text(slot, index.column());
  // Every odd slot is tinted, except in the number column; with a first group of 100, slot 3 gets
  // the first tint and slot 101 the second.
  if (role == Qt::BackgroundRole && index.column() != Number && slot % 2 == 1)
    return QBrush(slot <= firstGroupCount_ ? kFirstGroupTint : kSecondGroupTint);
  if (role == Qt::TextAlignmentRole && index.column() == Number) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

QVariant VarsGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
    return LStr(kHeadingTexts[section]);
  return QAbstractTableModel::headerData(section, orientation, role);
}

int VarsGridModel::refresh(int first, int last, const std::function<bool()>& keepGoing) {
  // The range is clamped to the slots: refresh(0, 500) over 300 slots reads 1 to 300, and an empty
  // range reads nothing and returns 0.
  first = std::max(first, 1);
  last = std::min(last, slotCount());
  // Changed cells are announced only when the pass is over, so that the
  // window events run between rows draw nothing of a half-read grid; one
  // notice per cell, because a view redraws a single cell but its whole
  // viewport for a range.
  std::vector<std::pair<int, unsigned>> changed;  // slot, bit per changed column
  int read = 0;
  for (int slot = first; slot <= last; ++slot) {
    if (const unsigned columns = readRow(slot)) changed.emplace_back(slot, columns);
    ++read;
    // keepGoing is checked after each row, so at least one row is read from a non-empty range. The
    // returned count tells the caller where a stopped pass ended.
    if (keepGoing && !keepGoing()) break;
  }
  for (const auto& [slot, columns] : changed) {
    // The loop starts at Value, so the number column, which never changes, is never announced.
    for (int column = Value; column < ColumnCount; ++column) {
      if (columns & (1u << column)) emit dataChanged(index(slot - 1, column), index(slot - 1, column));
    }
  }
  return read;
}

unsigned VarsGridModel::readRow(int slot) {
  try {
    const Variant reply = link_->dataCommand(kStatesCommand, Variant(std::int32_t(slot)));
    // The reply holds value, attribute, help and macro in items 0 to 3. A non-array raises an
    // error, and a short array throws from at(); both are caught below.
    if (!reply.isArray()) raiseError(ErrorNumber::TypeMismatch);
    const auto& items = reply.rawArray().data();
    const VarsShownValue shown = shownValue(items.at(0));
    RowTexts& row = rows_[std::size_t(slot - 1)];
    unsigned columns = 0;
    // A cell is replaced, and its column bit set, only when the new text differs, so an unchanged
    // row returns 0.
    const auto take = [&columns](QString& cell, QString text, int column) {
      if (cell == text) return;
      cell = std::move(text);
      columns |= 1u << column;
    };
    const int attribute = items.at(1).toLong();
    const QString help = items.at(2).toString();
    const QString macro = items.at(3).toString();
    take(row.value, shown.text, Value);
    take(row.type, QString::number(shown.code), Type);
    take(row.help, help, Help);
    take(row.macro, macro, Macro);
    if (row.attribute != attribute) {
      row.attribute = attribute;
      // An attribute change is announced on the marks column because marks() shows the break point
      // from it.
      columns |= 1u << Marks;
    }
    return columns;
  } catch (...) {
    // The row keeps the texts of its last good refresh.
    return 0;
  }
}

void VarsGridModel::toggleBookmark(int slot) {
  // toggle refuses the fixed slots, so they send no notice.
  if (bookmarks_.toggle(slot)) marksChanged(slot, slot);
}

void VarsGridModel::clearBookmarks() {
  bookmarks_.clear();
  marksChanged(1, slotCount());
}

void VarsGridModel::marksChanged(int first, int last) {
  // With no slots, clearBookmarks passes 1 and 0, and nothing is emitted.
  if (first <= last) emit dataChanged(index(first - 1, Marks), index(last - 1, Marks));
}

}  // namespace tarvix
