#pragma once

#include <QRect>
#include <QSize>

#include "platform/Twips.h"

namespace tarvix {

// The main window's resize rule. Sizes come in pixels and are worked in twips
// like the window's designed layout: the grid fills the space under the edit
// tool bar down to the function-key tool bar, which sits on the status bar;
// the message strip lies over the status bar's left part, leaving its second
// panel (the row count) free. Rectangles are relative to the window's inner
// area (below the menu bar).
struct MainLayoutInput {
  QSize inner;
  int editBarHeight = 0;
  int statusBarHeight = 0;
  int functionBarHeight = 0;
  int messageBoxHeight = 0;
  int rowCountPanelWidth = 0;
  double dpi = 96;
};

struct MainLayoutResult {
  QRect grid;
  QRect functionBar;
  QRect messageStrip;
  QRect messageBox;  // inside the strip
};

MainLayoutResult layoutMainWindow(const MainLayoutInput& input);

}  // namespace tarvix
