#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>

class QWidget;

namespace tarvix::test {

// How many colours a sample of every third pixel holds: a window that drew
// nothing but its background has very few.
int distinctColours(const QImage& image);

// Shows the window, lets it paint and grabs it. With TARVIX_SCREENSHOT_DIR
// set (and "-platform xcb" under Xvfb) the picture is also saved there under
// the name, for the documentation.
QPixmap renderScreenshot(QWidget& window, const QString& name);

}  // namespace tarvix::test
