#pragma once

#include <QPlainTextEdit>

namespace tarvix::engine {

class ScriptHighlighter;

// The text editor of a script window: a line-number gutter, syntax colouring,
// and a mark on the line the script is stopped at while paused or stepping.
class ScriptEditor final : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ScriptEditor(QWidget* parent = nullptr);

  // 1-based line to mark as the execution point; 0 removes the mark.
  void setExecutionLine(int line);
  int executionLine() const { return executionLine_; }

  // Lines drawn with a breakpoint mark in the margin; the conditional ones
  // (a condition or a hit count) are drawn as a ring.
  void setBreakpointLines(const QList<int>& lines, const QList<int>& conditionalLines = {});
  const QList<int>& breakpointLines() const { return breakpointLines_; }
  const QList<int>& conditionalBreakpointLines() const { return conditionalLines_; }
  int caretLine() const;

  int lineNumberAreaWidth() const;
  void paintLineNumbers(QPaintEvent* event);
  // A click in the margin: the line it points at (0 below the last line).
  int lineAt(int y) const;

 Q_SIGNALS:
  void marginClicked(int line);
  void marginRightClicked(int line);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateLineNumberArea(const QRect& rect, int dy);
  void updateMarks();

  QWidget* lineNumberArea_;
  ScriptHighlighter* highlighter_;
  int executionLine_ = 0;
  QList<int> breakpointLines_;
  QList<int> conditionalLines_;
};

}  // namespace tarvix::engine
