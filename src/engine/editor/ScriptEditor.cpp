/*
 * A plain-text editor with a gutter widget on its left that draws line numbers, breakpoint marks
 * and the execution-line band, and turns clicks on the gutter into line numbers. The editor
 * reserves the gutter's width as a left viewport margin and recomputes it when the block count
 * changes. It forwards the viewport's updateRequest so the gutter scrolls or repaints together
 * with the text. The gutter holds no state of its own: it asks the editor for its width, its
 * painting and the line under a click. The execution line is shown twice, as a full-width
 * background selection in the text and as a darker band in the gutter.
 */
#include "engine/editor/ScriptEditor.h"

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>

#include "engine/editor/ScriptHighlighter.h"

namespace tarvix::engine {

namespace {

// The gutter child. No layout places it; ScriptEditor::resizeEvent sets its geometry.
class LineNumberArea final : public QWidget {
 public:
  explicit LineNumberArea(ScriptEditor* editor) : QWidget(editor), editor_(editor) {}
  QSize sizeHint() const override { return {editor_->lineNumberAreaWidth(), 0}; }

 protected:
  void paintEvent(QPaintEvent* event) override { editor_->paintLineNumbers(event); }
  // A press that hits no line emits nothing, for example one below the last line, where lineAt
  // gives 0. The right button emits marginRightClicked and any other button emits marginClicked.
  void mousePressEvent(QMouseEvent* event) override {
    const int line = editor_->lineAt(qRound(event->position().y()));
    if (line <= 0) return;
    if (event->button() == Qt::RightButton)
      Q_EMIT editor_->marginRightClicked(line);
    else
      Q_EMIT editor_->marginClicked(line);
  }

 private:
  ScriptEditor* editor_;
};

// Used as the text background of the execution line, and 15% darker for its band in the gutter.
const QColor kExecutionLineColour(255, 238, 128);
const QColor kBreakpointColour(200, 30, 30);

}  // namespace

ScriptEditor::ScriptEditor(QWidget* parent)
    : QPlainTextEdit(parent), lineNumberArea_(new LineNumberArea(this)), highlighter_(new ScriptHighlighter(document())) {
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  setLineWrapMode(QPlainTextEdit::NoWrap);
  // Tab stops are four spaces wide in the fixed-width font.
  setTabStopDistance(fontMetrics().horizontalAdvance(u' ') * 4);
  // More lines can need more digits, so the margin follows the block count. Going from 999 to 1000
  // lines widens the gutter by the advance of one '9'.
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { setViewportMargins(lineNumberAreaWidth(), 0, 0, 0); });
  connect(this, &QPlainTextEdit::updateRequest, this, &ScriptEditor::updateLineNumberArea);
  // Sets the margin for the document's first block, for which blockCountChanged has not fired.
  setViewportMargins(lineNumberAreaWidth(), 0, 0, 0);
}

// Counts the decimal digits of the line count: for 1234 the loop sees 1234, 123 and 12, so digits
// ends at 4. The width is 10 pixels, one font height for the round mark, and the advance of '9'
// times the digit count, never fewer than 3 digits.
int ScriptEditor::lineNumberAreaWidth() const {
  int digits = 1;
  for (int count = qMax(1, blockCount()); count >= 10; count /= 10) ++digits;
  // Room for the breakpoint mark before the numbers.
  return 10 + fontMetrics().height() + fontMetrics().horizontalAdvance(u'9') * qMax(3, digits);
}

void ScriptEditor::setExecutionLine(int line) {
  executionLine_ = line;
  updateMarks();
  if (line > 0) {
    // Moves the caret to the start of the line and scrolls so the stopped line is in view.
    const QTextBlock block = document()->findBlockByNumber(line - 1);
    if (block.isValid()) {
      QTextCursor cursor(block);
      setTextCursor(cursor);
      ensureCursorVisible();
    }
  }
  lineNumberArea_->update();
}

// Only stores the lists and repaints the gutter; the text is untouched.
void ScriptEditor::setBreakpointLines(const QList<int>& lines, const QList<int>& conditionalLines) {
  breakpointLines_ = lines;
  conditionalLines_ = conditionalLines;
  lineNumberArea_->update();
}

int ScriptEditor::caretLine() const { return textCursor().blockNumber() + 1; }

int ScriptEditor::lineAt(int y) const {
  // cursorForPosition snaps to the nearest block, so y is checked against that block's rectangle.
  // A point below the last line lands on the last block but outside its rectangle, which gives 0.
  const QTextCursor cursor = cursorForPosition(QPoint(0, y));
  const QTextBlock block = cursor.block();
  if (!block.isValid()) return 0;
  const QRectF shape = blockBoundingGeometry(block).translated(contentOffset());
  return y >= shape.top() && y < shape.bottom() ? block.blockNumber() + 1 : 0;
}

void ScriptEditor::updateMarks() {
  QList<QTextEdit::ExtraSelection> marks;
  if (executionLine_ > 0) {
    const QTextBlock block = document()->findBlockByNumber(executionLine_ - 1);
    if (block.isValid()) {
      QTextEdit::ExtraSelection mark;
      mark.format.setBackground(kExecutionLineColour);
      // FullWidthSelection paints the whole width of the viewport, not only the line's characters.
      mark.format.setProperty(QTextFormat::FullWidthSelection, true);
      mark.cursor = QTextCursor(block);
      marks.append(mark);
    }
  }
  // Replaces the whole list of extra selections, so an empty list removes the old mark.
  setExtraSelections(marks);
}

void ScriptEditor::resizeEvent(QResizeEvent* event) {
  // The base class runs first so that contentsRect already has the new size.
  QPlainTextEdit::resizeEvent(event);
  const QRect area = contentsRect();
  lineNumberArea_->setGeometry(QRect(area.left(), area.top(), lineNumberAreaWidth(), area.height()));
}

void ScriptEditor::updateLineNumberArea(const QRect& rect, int dy) {
  // A vertical scroll shifts the gutter's pixels by the same amount; any other update repaints
  // only the strip the viewport repaints.
  if (dy != 0)
    lineNumberArea_->scroll(0, dy);
  else
    lineNumberArea_->update(0, rect.y(), lineNumberArea_->width(), rect.height());
}

// Walks the blocks from the first visible one, adding each block's height to top, until a block
// starts below the dirty rectangle. Blocks above the rectangle are skipped, but they still advance
// top.
void ScriptEditor::paintLineNumbers(QPaintEvent* event) {
  QPainter painter(lineNumberArea_);
  painter.fillRect(event->rect(), palette().color(QPalette::AlternateBase));
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  const int lineHeight = fontMetrics().height();
  while (block.isValid() && top <= event->rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    if (block.isVisible() && top + height >= event->rect().top()) {
      const int line = block.blockNumber() + 1;
      if (line == executionLine_) {
        painter.fillRect(0, top, lineNumberArea_->width(), height, kExecutionLineColour.darker(115));
        painter.setPen(Qt::black);
      } else {
        painter.setPen(palette().color(QPalette::PlaceholderText));
      }
      if (breakpointLines_.contains(line)) {
        // The mark is 4 pixels smaller than the line height, or than the block's height if that is
        // less, and is centred vertically at x = 2. A 16-pixel line gives a 12-pixel circle.
        const int size = qMin(lineHeight, height) - 4;
        // save and restore keep the mark's pen and brush away from the number, which is drawn with
        // the pen chosen above.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A conditional breakpoint is a 2-pixel red ring filled with the base colour; a plain one
        // is a solid red disc.
        if (conditionalLines_.contains(line)) {
          painter.setPen(QPen(kBreakpointColour, 2));
          painter.setBrush(palette().color(QPalette::Base));
        } else {
          painter.setPen(Qt::NoPen);
          painter.setBrush(kBreakpointColour);
        }
        painter.drawEllipse(2, top + (height - size) / 2, size, size);
        painter.restore();
      }
      // The number is right-aligned 5 pixels from the gutter's edge, in a box one font height
      // tall.
      painter.drawText(0, top, lineNumberArea_->width() - 5, lineHeight, Qt::AlignRight, QString::number(line));
    }
    block = block.next();
    top += height;
  }
}

}  // namespace tarvix::engine
