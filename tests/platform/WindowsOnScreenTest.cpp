/*
 * Tests FitInside, which moves a window rectangle and shrinks it where needed so that the window
 * and its frame margins lie inside an available area. Tests WindowsOnScreen, which keeps shown
 * windows inside the primary screen's available area and centres windows that were given no
 * position.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "platform/windows/WindowsOnScreen.h"

namespace tarvix::test {
namespace {

TEST(WindowsOnScreen, AWindowIsMovedAndShrunkIntoTheAvailableArea) {
  const QRect screen(0, 0, 1280, 1000);
  // The frame is 4 pixels on the left, right and bottom and 30 on top, so the title bar needs 34
  // pixels of height in all.
  const QMargins frame(4, 30, 4, 4);
  // "Below the bottom" moves the window to y = 1000 - 4 - 560 = 436, so the frame ends at 1000.
  // "Taller than the screen" puts it at y = 30 with height 966, so the title bar starts at 0.
  const struct {
    const char* what;
    QRect window;
    QRect fitted;
  } cases[] = {
      {"fits: stays", {100, 100, 600, 400}, {100, 100, 600, 400}},
      {"below the bottom", {100, 700, 600, 560}, {100, 1000 - 4 - 560, 600, 560}},
      {"taller than the screen", {100, 50, 600, 1200}, {100, 30, 600, 1000 - 34}},
      {"past the right edge", {1000, 100, 600, 400}, {1280 - 4 - 600, 100, 600, 400}},
      {"above and left of it", {-300, -20, 600, 400}, {4, 30, 600, 400}},
      {"wider and taller", {0, 0, 2000, 1500}, {4, 30, 1280 - 8, 1000 - 34}},
  };
  for (const auto& c : cases) EXPECT_EQ(FitInside(c.window, frame, screen), c.fitted) << c.what;

  // A panel at the top: the available area starts lower.
  EXPECT_EQ(FitInside({10, 0, 300, 200}, frame, QRect(0, 40, 1280, 960)), QRect(10, 70, 300, 200));
}

TEST(WindowsOnScreen, WindowsComeUpInsideTheScreen) {
  // The keeper only acts on windows shown while it exists.
  WindowsOnScreen keeper;
  const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
  QWidget remembered;
  // The window is 50 pixels taller than the available area and starts near its bottom.
  remembered.setGeometry(available.left() + 10, available.bottom() - 100, 300, available.height() + 50);
  remembered.show();
  EXPECT_TRUE(available.contains(remembered.geometry())) << "a remembered place that no longer fits";
  EXPECT_LE(remembered.height(), available.height());

  QWidget fresh;
  fresh.resize(200, 100);
  fresh.show();
  // A tolerance of 4 pixels allows for rounding and frame placement.
  EXPECT_LE((fresh.geometry().center() - available.center()).manhattanLength(), 4)
      << "a window nobody placed comes up centred";

  QWidget fitting;
  fitting.setGeometry(available.left() + 50, available.top() + 60, 200, 100);
  fitting.show();
  EXPECT_EQ(fitting.size(), QSize(200, 100));
  EXPECT_LE((fitting.pos() - QPoint(available.left() + 50, available.top() + 60)).manhattanLength(), 4)
      << "a window that fits stays where it was put";
}

}  // namespace
}  // namespace tarvix::test
