#include <gtest/gtest.h>

#include "mainwindow/MainLayout.h"

namespace tarvix {
namespace {

TEST(MainLayout, TwipsConvertAtTheScreensResolution) {
  EXPECT_EQ(TwipsToPixels(1440, 96), 96);
  EXPECT_EQ(TwipsToPixels(15, 96), 1);
  EXPECT_EQ(TwipsToPixels(800, 144), 80);
  EXPECT_EQ(PixelsToTwips(80, 144), 800);
  EXPECT_EQ(PixelsToTwips(1, 96), 15);
}

struct LayoutCase {
  const char* name;
  MainLayoutInput input;
  MainLayoutResult expected;
};

TEST(MainLayout, GridFunctionBarAndMessageStripFollowTheWindowSize) {
  const LayoutCase cases[] = {
      {"800 x 480 at 96 dpi",
       {QSize(800, 480), 30, 30, 24, 26, 80, 96},
       // grid under the edit bar + 20 twips, down to the function bar;
       // the strip 10 twips below the function bar over the status bar,
       // leaving the row count panel and 350 twips free.
       {QRect(0, 31, 800, 396), QRect(0, 426, 800, 24), QRect(1, 452, 697, 27), QRect(0, 1, 695, 26)}},
      {"same window at 144 dpi",
       {QSize(1200, 720), 45, 45, 36, 39, 120, 144},
       {QRect(0, 47, 1200, 594), QRect(0, 639, 1200, 36), QRect(2, 678, 1045, 41), QRect(0, 1, 1042, 39)}},
      {"smaller than the minimum: 4000 twips wide, no room for the grid",
       {QSize(100, 5), 30, 30, 24, 26, 80, 96},
       {QRect(0, 31, 267, 0), QRect(0, -47, 267, 24), QRect(1, 56, 0, 27), QRect(0, 1, 0, 26)}},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.name);
    const MainLayoutResult result = layoutMainWindow(c.input);
    EXPECT_EQ(result.grid, c.expected.grid);
    EXPECT_EQ(result.functionBar, c.expected.functionBar);
    EXPECT_EQ(result.messageStrip, c.expected.messageStrip);
    EXPECT_EQ(result.messageBox, c.expected.messageBox);
  }
}

}  // namespace
}  // namespace tarvix
