// SIGTERM and SIGHUP turned into a Qt signal on the GUI thread (a self-pipe read by a
// socket notifier), so that the program can save and sign off before it goes.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace zolt {

class TerminationSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; only one instance may exist.
  explicit TerminationSignals(QObject* parent = nullptr);
  ~TerminationSignals() override;

 Q_SIGNALS:
  void Received(int signalNumber);

 private:
  void ReadPipe();
  QSocketNotifier* notifier_ = nullptr;
};

}  // namespace zolt
