#pragma once

#include <QImage>
#include <QPixmap>

class QWidget;

namespace tarvix::test {

// How many colours a picture shows, sampling every third pixel: a blank or
// half-painted window shows only a few.
int distinctColours(const QImage& image);

// Shows the window, lets it paint and grabs it. With TARVIX_SCREENSHOT_DIR set
// the picture is also saved there under the name, for the documentation.
QPixmap renderWindow(QWidget& window, const QString& name);

}  // namespace tarvix::test
