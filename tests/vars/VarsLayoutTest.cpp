// The resize rules of the two Vars windows, in pixels at 96 dpi (15 twips each).
#include <gtest/gtest.h>

#include "vars/VarsWindowLayouts.h"

namespace tarvix::test {
namespace {

TEST(VarMonLayout, GrowsFromTheLoadSizeAndNeverBelowIt) {
  const VarMonLayout atLoad{QRect(8, 8, 430, 420), QRect(451, 8, 280, 300), QRect(451, 316, 280, 100)};
  const QSize loadSize(744, 432);
  // The resize to 1000x600 is wider and taller than the 744x432 load size. The frame's right edge
  // keeps 13 px of margin, and the grid fills what is left: 1000 - 280 - 27 = 693 wide, 600 - 12 =
  // 588 high.
  const VarMonLayout wider = layoutVarMon(atLoad, loadSize, QSize(1000, 600), 96);
  EXPECT_EQ(wider.grid, QRect(8, 8, 1000 - 280 - 27, 600 - 12));
  EXPECT_EQ(wider.frame, QRect(1000 - 280 - 13, 8, 280, 300));
  EXPECT_EQ(wider.picture.left(), wider.frame.left());
  // The picture follows the frame sideways and keeps its size.
  EXPECT_EQ(wider.picture.size(), atLoad.picture.size());
  // Smaller than at load, in either direction, the load layout stands.
  const VarMonLayout smaller = layoutVarMon(atLoad, loadSize, QSize(500, 300), 96);
  EXPECT_EQ(smaller.grid, atLoad.grid);
  EXPECT_EQ(smaller.frame, atLoad.frame);
  // Each axis is checked on its own. At 700 px the width is below 744, so the grid keeps its 430
  // width, while its height grows to 800 - 12 = 788.
  const VarMonLayout tallerOnly = layoutVarMon(atLoad, loadSize, QSize(700, 800), 96);
  EXPECT_EQ(tallerOnly.grid, QRect(8, 8, 430, 788));
  EXPECT_EQ(tallerOnly.frame, atLoad.frame);
}

TEST(VarsEventLayout, FillsTheClientAndSkipsRulesWithoutRoom) {
  VarsEventLayout start;
  start.handlerList = QRect(100, 8, 200, 24);
  start.frame = QRect(0, 40, 0, 0);
  start.add = QRect(0, 20, 80, 26);
  start.remove = start.add;
  start.grid = QRect(0, 52, 0, 0);
  start.ok = QRect(0, 0, 90, 28);
  start.close = start.ok;
  // At 440x330 the handler list runs from x 100 to 4 px before the edge, giving 336 wide. The
  // frame gets 8 px on each side and 76 px of other height: 424x254. The grid sits inside at
  // 408x200.
  const VarsEventLayout r = layoutVarsEvent(start, QSize(440, 330), 96);
  EXPECT_EQ(r.handlerList, QRect(100, 8, 440 - 104, 24));
  EXPECT_EQ(r.frame, QRect(8, 40, 440 - 16, 330 - (24 + 28 + 24)));
  EXPECT_EQ(r.grid, QRect(8, 52, r.frame.width() - 16, r.frame.height() - (26 + 28)));
  EXPECT_EQ(r.add.left(), r.frame.width() - (80 + 80 + 16));
  EXPECT_EQ(r.remove.left(), r.add.right() + 1 + 8);
  // The OK button goes 5 px below the frame's bottom edge, and both buttons with their gaps take
  // 196 px from the right.
  EXPECT_EQ(r.ok.topLeft(), QPoint(440 - (90 + 90 + 16), r.frame.bottom() + 1 + 4));
  EXPECT_EQ(r.close.topLeft(), QPoint(r.ok.right() + 1 + 8, r.ok.top()));
  // Too small a window: the sizes that would vanish keep what they had.
  const VarsEventLayout tiny = layoutVarsEvent(r, QSize(100, 60), 96);
  EXPECT_EQ(tiny.frame.height(), r.frame.height());
  EXPECT_EQ(tiny.handlerList.width(), r.handlerList.width());
  // The frame height would be 60 - 76, below zero, and the list width 100 - 104, so both keep
  // their old values. The frame width of 84 still fits, so it is applied.
  EXPECT_EQ(tiny.frame.width(), 100 - 16);
}

}  // namespace
}  // namespace tarvix::test
