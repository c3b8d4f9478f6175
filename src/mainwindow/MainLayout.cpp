/*
 * Computes the rectangles of the main window's children from its inner area and the bar heights.
 * The work is done in twips and each result is converted back to pixels at the given dpi. The grid
 * sits below the edit bar and the function bar above the status bar. The message strip lies below
 * both, with the message box inside it.
 */
#include "mainwindow/MainLayout.h"

#include <algorithm>

namespace tarvix {

namespace {

constexpr int kMinWidthTwips = 4000;
constexpr int kMinHeightTwips = 100;
constexpr int kGridGapTwips = 20;
constexpr int kStripLeftTwips = 20;
constexpr int kStripGapTwips = 10;
constexpr int kStripPaddingTwips = 20;
constexpr int kStripRightMarginTwips = 350;
constexpr int kBoxTopTwips = 10;
constexpr int kBoxMarginTwips = 30;

}  // namespace

MainLayoutResult layoutMainWindow(const MainLayoutInput& in) {
  auto tw = [&](int pixels) { return PixelsToTwips(pixels, in.dpi); };
  auto px = [&](int twips) { return TwipsToPixels(twips, in.dpi); };
  // Clamped to at least 4000 twips, so a narrow window gets rectangles wider than its inner area.
  const int w = std::max(tw(in.inner.width()), kMinWidthTwips);
  const int h = std::max(tw(in.inner.height()), kMinHeightTwips);
  const int editBar = tw(in.editBarHeight);
  const int statusBar = tw(in.statusBarHeight);
  const int functionBar = tw(in.functionBarHeight);

  MainLayoutResult out;
  const int gridTop = editBar + kGridGapTwips;
  // Clamped at 0 when the three bars together are taller than the window.
  const int gridHeight = std::max(0, h - (statusBar + functionBar + editBar));
  out.grid = QRect(0, px(gridTop), px(w), px(gridHeight));
  out.functionBar = QRect(0, px(h - statusBar - functionBar), px(w), px(functionBar));

  const int stripTop = gridTop + gridHeight + functionBar + kStripGapTwips;
  const int boxHeight = tw(in.messageBoxHeight);
  // Uses the unclamped inner width rather than w, so the strip narrows with the window even below
  // the 4000-twip minimum.
  const int stripWidth = std::max(0, tw(in.inner.width()) - tw(in.rowCountPanelWidth) - kStripRightMarginTwips);
  out.messageStrip = QRect(px(kStripLeftTwips), px(stripTop), px(stripWidth), px(boxHeight + kStripPaddingTwips));
  // The box height is passed through in pixels unconverted, so it matches messageBoxHeight
  // exactly; the strip height goes through twips and back.
  out.messageBox = QRect(0, px(kBoxTopTwips), px(std::max(0, stripWidth - kBoxMarginTwips)), in.messageBoxHeight);
  return out;
}

}  // namespace tarvix
