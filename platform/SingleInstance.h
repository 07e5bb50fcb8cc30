// One running program per user and display: a Unix socket named after both, in a directory
// only the user can enter. A second start asks the first to show its main window and then
// ends.
#pragma once

#include <QObject>
#include <QString>
#include <map>
#include <memory>
#include <string>

class QSocketNotifier;

namespace zolt {

// "zolt-<uid>-<display>", the display name reduced to letters, digits and '.'.
QString SingleInstanceKey();
// The socket's path: $XDG_RUNTIME_DIR/<key>, else /tmp/zolt-<uid>/<key> (directory 0700).
std::string SingleInstanceSocketPath(const QString& key);

class SingleInstance : public QObject {
  Q_OBJECT
 public:
  explicit SingleInstance(QString key = SingleInstanceKey(), QObject* parent = nullptr);
  ~SingleInstance() override;

  // True when an earlier instance answered and was asked to show itself: this one should end.
  // Otherwise this instance now listens (a socket left by a program that died is replaced)
  // and emits ShowRequested for every later start.
  bool HandOverToRunningInstance();

 Q_SIGNALS:
  void ShowRequested();

 private:
  bool AskRunningInstance();
  bool Listen();
  void Accept();
  void ReadRequest(int client);

  std::string path_;
  int listenFd_ = -1;
  QSocketNotifier* listenNotifier_ = nullptr;
  std::map<int, std::unique_ptr<QSocketNotifier>> clients_;
};

}  // namespace zolt
