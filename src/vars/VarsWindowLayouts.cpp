/*
 * Computes resized rectangles for the two Vars windows by copying an input layout and adjusting
 * it. Every distance is written in twips and converted to pixels through TwipsToPixels at the
 * given dpi.
 */
#include "vars/VarsWindowLayouts.h"

#include "platform/Twips.h"

namespace tarvix {

VarMonLayout layoutVarMon(const VarMonLayout& atLoad, QSize loadSize, QSize size, double dpi) {
  const auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  VarMonLayout result = atLoad;
  // Height grows only past the load height; smaller windows keep the load grid height.
  if (size.height() > loadSize.height()) result.grid.setHeight(size.height() - px(180));
  if (size.width() > loadSize.width()) {
    // The frame's load width is used, so the frame keeps its size and only moves, 200 twips from
    // the right edge.
    const int frameLeft = size.width() - atLoad.frame.width() - px(200);
    result.frame.moveLeft(frameLeft);
    // The picture keeps the frame's left edge, so it stays directly under the frame.
    result.picture.moveLeft(frameLeft);
    result.grid.setWidth(size.width() - atLoad.frame.width() - px(400));
  }
  return result;
}

VarsEventLayout layoutVarsEvent(const VarsEventLayout& current, QSize client, double dpi) {
  const auto px = [dpi](int twips) { return TwipsToPixels(twips, dpi); };
  // Each rule stands alone: one that would give no room is skipped.
  const auto setWidth = [](QRect& rect, int width) {
    if (width > 0) rect.setWidth(width);
  };
  const auto setHeight = [](QRect& rect, int height) {
    if (height > 0) rect.setHeight(height);
  };
  VarsEventLayout r = current;
  // The handler list keeps its left edge and ends 60 twips short of the right edge.
  setWidth(r.handlerList, client.width() - (r.handlerList.left() + px(60)));
  r.frame.moveLeft(px(120));
  setWidth(r.frame, client.width() - px(240));
  // The frame takes the height left over after the handler list, the OK button and 360 twips.
  setHeight(r.frame, client.height() - (r.handlerList.height() + r.ok.height() + px(360)));
  r.grid.moveLeft(r.frame.left());
  setWidth(r.grid, r.frame.width() - px(240));
  setHeight(r.grid, r.frame.height() - (r.add.height() + px(420)));
  // Add is placed from the frame's width because its rectangle is relative to the frame.
  r.add.moveLeft(r.frame.width() - (r.add.width() + r.remove.width() + px(240)));
  r.remove.moveLeft(r.add.left() + r.add.width() + px(120));
  r.ok.moveTop(r.frame.top() + r.frame.height() + px(60));
  r.ok.moveLeft(client.width() - (r.ok.width() + r.close.width() + px(240)));
  // Close shares OK's row and sits 120 twips to its right.
  r.close.moveTop(r.ok.top());
  r.close.moveLeft(r.ok.left() + r.ok.width() + px(120));
  return r;
}

}  // namespace tarvix
