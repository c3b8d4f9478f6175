#pragma once

#include <QWidget>

#include "engine/debug/DebugSession.h"

class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarvix::engine {

// The debugging panes under a script window's editor: the call stack, the
// variables of the chosen frame, the watch list and the immediate line. They
// show a DebugSession and hand the user's edits to it; what they cannot do
// (a refused value, a failed statement) goes out as a message.
class DebugPanes final : public QWidget {
  Q_OBJECT

 public:
  explicit DebugPanes(QWidget* parent = nullptr);

  // The paused fiber (nullptr: the panes empty, and keep the watches).
  void setPausedFiber(script::Execution* fiber);
  DebugSession& session() { return session_; }
  QTreeWidget* stackView() const { return stack_; }
  QTreeWidget* variablesView() const { return variables_; }
  QTreeWidget* watchView() const { return watch_; }
  QLineEdit* immediateLine() const { return immediate_; }

 Q_SIGNALS:
  // The chosen frame's line, to mark in the editor.
  void frameLineChosen(int line);
  void message(const QString& text, bool error);

 private:
  void refresh();
  void refreshVariables();
  void refreshWatches();
  void valueEdited(QTreeWidgetItem* item, int column);
  void watchEdited(QTreeWidgetItem* item, int column);
  void runImmediate();

  DebugSession session_;
  std::vector<DebugVariable> shown_;  // the variables' top rows, in order
  QTreeWidget* stack_;
  QTreeWidget* variables_;
  QTreeWidget* watch_;
  QLineEdit* immediate_;
  bool filling_ = false;
};

}  // namespace tarvix::engine
