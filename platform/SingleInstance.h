// One running program per user and display: a local socket named after both. A second start
// asks the first to show its main window and then ends.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace zolt {

// "zolt-<uid>-<display>", the display name reduced to letters, digits, '.' and '_'.
QString SingleInstanceKey();

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QString key = SingleInstanceKey(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when an earlier instance answered and was asked to show itself: this one should end.
  // Otherwise this instance now listens (a stale socket left by a dead one is removed) and
  // emits ShowRequested for every later start.
  bool HandOverToRunningInstance();

 Q_SIGNALS:
  void ShowRequested();

 private:
  bool AskRunningInstance();
  bool Listen();
  void AcceptConnections();

  QString key_;
  QLocalServer* server_ = nullptr;
};

}  // namespace zolt
