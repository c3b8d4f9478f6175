#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <functional>

namespace tarvix::test {

// Acts on the modal dialog of type Dialog that the next command opens, from
// inside its own event loop. The act must close the dialog; a dialog of
// another type is rejected so that the test cannot hang.
template <typename Dialog>
void onNextModal(std::function<void(Dialog&)> act) {
  QTimer::singleShot(0, qApp, [act = std::move(act)] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* dialog = qobject_cast<Dialog*>(modal)) {
      act(*dialog);
      return;
    }
    ADD_FAILURE() << "no modal dialog of the expected type";
    if (auto* other = qobject_cast<QDialog*>(modal)) other->reject();
  });
}

}  // namespace tarvix::test
