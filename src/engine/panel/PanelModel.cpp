/*
 * Holds a panel layout (pages, controls, timer interval) and a values_ vector kept parallel to
 * layout_.controls, with one entry per control. While the model is running, the timer calls
 * refresh, which copies each control's slot value from the shared VarsStore. Layout edits go
 * through changed(), which sets modified_ and emits layoutChanged; loadLayout and a successful
 * saveLayout clear modified_. Pages and store slots are numbered from 1, and controls are indexed
 * from 0. press and input write back to the store and then refresh.
 */
#include "engine/panel/PanelModel.h"

#include "base/TextFile.h"
#include "dispatch/AutomationError.h"
#include "engine/converter/ValueText.h"
#include "engine/store/VarsStore.h"

namespace tarvix::engine {

namespace {
// Bounds for setTimeInterval in milliseconds: 10 ms up to one hour.
constexpr int kMinInterval = 10;
constexpr int kMaxInterval = 3600000;
// Used for a button with no value of its own. It is in the same "type,text" form that textToValue
// reads and that input builds.
const QString kDefaultButtonValue = QStringLiteral("11,True");
}  // namespace

PanelModel::PanelModel(std::shared_ptr<VarsStore> store, QObject* parent) : QObject(parent), store_(std::move(store)) {
  timer_.setInterval(layout_.interval);
  connect(&timer_, &QTimer::timeout, this, &PanelModel::refresh);
}

void PanelModel::start() {
  if (running_) return;
  running_ = true;
  // Refreshes once right away so values show before the first timer tick.
  refresh();
  timer_.start();
  Q_EMIT modeChanged(1);
}

void PanelModel::stop() {
  if (!running_) return;
  running_ = false;
  timer_.stop();
  Q_EMIT modeChanged(0);
}

bool PanelModel::setTimeInterval(int ms) {
  if (ms < kMinInterval || ms > kMaxInterval) return false;
  // Setting the same interval again does not mark the layout modified.
  if (layout_.interval != ms) {
    layout_.interval = ms;
    timer_.setInterval(ms);
    changed();
  }
  return true;
}

bool PanelModel::setPage(int page) {
  if (page < 1 || page > pageCount()) return false;
  if (page_ != page) {
    page_ = page;
    Q_EMIT pageChanged(page);
  }
  return true;
}

int PanelModel::addPage(const QString& title) {
  layout_.pages.append(title);
  changed();
  // Returns the new page's number, counted from 1.
  return pageCount();
}

// The last page cannot go: a panel always has one. Controls of the removed
// page go with it; those of later pages move one page down.
bool PanelModel::removePage(int page) {
  if (page < 1 || page > pageCount() || pageCount() == 1) return false;
  layout_.pages.removeAt(page - 1);
  // Walks backwards so that removeAt does not shift entries not yet visited. values_ is erased at
  // the same index to stay parallel. Example: removing page 2 of 3 drops page 2's controls and
  // moves page 3's controls to page 2.
  for (qsizetype i = layout_.controls.size() - 1; i >= 0; --i) {
    PanelControl& control = layout_.controls[i];
    if (control.page == page) {
      layout_.controls.removeAt(i);
      values_.erase(values_.begin() + i);
    } else if (control.page > page) {
      --control.page;
    }
  }
  // Keeps the current page in range after the last page is removed.
  page_ = qMin(page_, pageCount());
  changed();
  return true;
}

bool PanelModel::renamePage(int page, const QString& title) {
  if (page < 1 || page > pageCount()) return false;
  layout_.pages[page - 1] = title;
  changed();
  return true;
}

int PanelModel::addControl(const PanelControl& control) {
  // Returns -1 when the page does not exist; otherwise returns the new control's index.
  if (control.page < 1 || control.page > pageCount()) return -1;
  layout_.controls.append(control);
  // The new control stays empty until the next refresh.
  values_.emplace_back();
  changed();
  return int(layout_.controls.size() - 1);
}

bool PanelModel::removeControl(int index) {
  if (!validIndex(index)) return false;
  layout_.controls.removeAt(index);
  values_.erase(values_.begin() + index);
  changed();
  return true;
}

bool PanelModel::moveControl(int index, const QPoint& topLeft) {
  if (!validIndex(index) || topLeft.x() < 0 || topLeft.y() < 0) return false;
  // Only the position changes; the size stays.
  layout_.controls[index].geometry.moveTopLeft(topLeft);
  changed();
  return true;
}

bool PanelModel::updateControl(int index, const PanelControl& control) {
  if (!validIndex(index) || control.page < 1 || control.page > pageCount()) return false;
  layout_.controls[index] = control;
  changed();
  return true;
}

void PanelModel::clear() {
  layout_ = PanelLayout{};
  timer_.setInterval(layout_.interval);
  values_.clear();
  page_ = 1;
  changed();
}

bool PanelModel::loadLayout(const QString& path, QString* error) {
  const auto text = readTextFile(path);
  if (!text) {
    if (error) *error = QStringLiteral("cannot read %1").arg(path);
    return false;
  }
  auto layout = PanelLayout::fromText(*text, error);
  if (!layout) return false;
  layout_ = std::move(*layout);
  timer_.setInterval(layout_.interval);
  // Every value starts empty; they are filled here only if the model is running, otherwise on
  // start.
  values_.assign(std::size_t(layout_.controls.size()), Variant());
  page_ = 1;
  modified_ = false;
  if (running_) refresh();
  Q_EMIT layoutChanged();
  Q_EMIT pageChanged(page_);
  return true;
}

bool PanelModel::saveLayout(const QString& path) {
  // modified_ stays set when the write fails.
  if (!writeTextFileAtomic(path, layout_.toText())) return false;
  modified_ = false;
  return true;
}

// A slot outside the store's range keeps its control empty; the panel never
// stops on a bad binding.
void PanelModel::refresh() {
  for (qsizetype i = 0; i < layout_.controls.size(); ++i) {
    const int slot = layout_.controls[i].slot;
    // Only controls with a slot inside the store are overwritten; the others keep whatever value
    // they already hold.
    if (slot >= 1 && slot <= store_->count()) values_[std::size_t(i)] = store_->value(slot);
  }
  Q_EMIT valuesRefreshed();
}

QString PanelModel::displayText(int index) const {
  if (!validIndex(index)) return {};
  const Variant& value = values_[std::size_t(index)];
  if (value.isNull()) return QStringLiteral("Null");
  try {
    return value.isArray() || value.isObject() ? valueToText(value) : value.toString();
  } catch (const AutomationError&) {
    return QStringLiteral("???");
  }
}

bool PanelModel::lampLit(int index) const {
  if (!validIndex(index)) return false;
  try {
    const Variant& value = values_[std::size_t(index)];
    // Null and arrays are unlit. Anything else is lit by its truth value, and a failed conversion
    // counts as unlit.
    return !value.isNull() && !value.isArray() && value.toBool();
  } catch (const AutomationError&) {
    return false;
  }
}

bool PanelModel::press(int index) {
  if (!validIndex(index)) return false;
  const PanelControl& control = layout_.controls[index];
  try {
    // If setValue or textToValue raises, the press fails and no refresh happens.
    store_->setValue(control.slot, textToValue(control.value.isEmpty() ? kDefaultButtonValue : control.value));
  } catch (const AutomationError&) {
    return false;
  }
  refresh();
  return true;
}

QString PanelModel::inputText(int index) const {
  if (!validIndex(index)) return {};
  const Variant& value = values_[std::size_t(index)];
  if (value.isEmpty() || value.isNull() || value.isObject()) return {};
  try {
    const QString form = valueToText(value);
    // valueToText gives "type,text", and everything up to the first comma is cut. Example: a form
    // such as "3,42" gives "42". With no comma, indexOf returns -1 and the whole text is kept.
    return form.mid(form.indexOf(u',') + 1);
  } catch (const AutomationError&) {
    return {};
  }
}

bool PanelModel::input(int index, const QString& text, QString* error) {
  if (!validIndex(index)) return false;
  try {
    const int slot = layout_.controls[index].slot;
    const Variant& current = store_->value(slot);
    // Empty, Null, string and object slots take the text as a string. Any other slot keeps its
    // type: the current vartype number is put before the text, so textToValue converts the text to
    // that type.
    const bool asText = current.isEmpty() || current.isNull() || current.isString() || current.isObject();
    store_->setValue(slot, asText ? Variant(text) : textToValue(QString::number(current.vartype()) + u',' + text));
  } catch (const AutomationError& failure) {
    if (error) *error = failure.description();
    return false;
  }
  refresh();
  return true;
}

// Layout edits end here.
void PanelModel::changed() {
  modified_ = true;
  Q_EMIT layoutChanged();
}

}  // namespace tarvix::engine
