#pragma once

#include <QRect>
#include <QSize>

namespace tarvix {

// The resize rules of the two Vars windows, worked in twips like their
// designed layouts; sizes and rectangles come and go in pixels.

// The Vars editor: the grid on the left, the value frame on the right with
// the picture under it. Taller than at load, the grid takes the height less
// 180 twips; wider, the frame and the picture keep 200 twips from the right
// edge and the grid takes the width less the frame's and 400 twips. Below
// the load size a dimension keeps its load layout.
struct VarMonLayout {
  QRect grid;
  QRect frame;
  QRect picture;
};
VarMonLayout layoutVarMon(const VarMonLayout& atLoad, QSize loadSize, QSize size, double dpi);

// The event window: the handler-file list on top, the "Event List" frame
// holding the Add and Delete buttons above the grid, OK and Close under the
// frame. Inner rectangles (grid, Add, Delete) are relative to the frame. A
// rule whose width or height would not be positive is skipped, keeping the
// rectangle it had.
struct VarsEventLayout {
  QRect handlerList;
  QRect frame;
  QRect grid;
  QRect add;
  QRect remove;
  QRect ok;
  QRect close;
};
VarsEventLayout layoutVarsEvent(const VarsEventLayout& current, QSize client, double dpi);

}  // namespace tarvix
