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

  enum class HandOver {
    RunHere,     // no other instance: this one now listens and emits ShowRequested for every
                 // later start (a socket left by a program that died is taken over)
    HandedOver,  // an earlier instance answered and was asked to show itself: end
    NoAnswer,    // an earlier instance holds the name but did not answer in time (hung or
                 // stopped): end, after telling the user
  };
  HandOver HandOverToRunningInstance();

 Q_SIGNALS:
  void ShowRequested();

 private:
  HandOver AskRunningInstance();
  bool Listen();
  void Accept();
  void ReadRequest(int client);

  std::string path_;
  int listenFd_ = -1;
  QSocketNotifier* listenNotifier_ = nullptr;
  std::map<int, std::unique_ptr<QSocketNotifier>> clients_;
};

}  // namespace zolt
