#pragma once

#include <QObject>

class QSocketNotifier;

namespace tarvix {

// Turns SIGINT and SIGTERM into a Qt signal on the event loop: the handler
// only writes one byte into a pipe, which a socket notifier reads.
class TerminationSignals : public QObject {
  Q_OBJECT

 public:
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 signals:
  void terminationRequested();

 private:
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace tarvix
