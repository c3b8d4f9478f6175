/*
 * Helpers for telling whether a window really painted: a sparse count of its colours, and a grab
 * that is also saved when a screenshot folder is named.
 */
#include "support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QSet>
#include <QWidget>

namespace tarvix::test {

int distinctColours(const QImage& image) {
  QSet<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3)
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  return int(colours.size());
}

QPixmap renderScreenshot(QWidget& window, const QString& name) {
  window.show();
  // Lets the shown window paint before it is grabbed.
  QApplication::processEvents();
  const QPixmap picture = window.grab();
  const QString folder = qEnvironmentVariable("TARVIX_SCREENSHOT_DIR");
  if (!folder.isEmpty()) picture.save(QDir(folder).filePath(name));
  return picture;
}

}  // namespace tarvix::test
