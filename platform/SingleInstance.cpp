#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace zolt {
namespace {

constexpr int kAnswerMs = 2000;
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "ok\n";

bool MakeAddress(const std::string& path, sockaddr_un& address) {
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.data(), path.size());
  return true;
}

// A directory that only this user can enter, so no one else can stand in for the program.
bool PrivateDirectory(const std::string& dir) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (lstat(dir.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & 077) == 0;
}

bool WaitReadable(int fd, int ms) {
  pollfd entry{fd, POLLIN, 0};
  return poll(&entry, 1, ms) > 0;
}

}  // namespace

QString SingleInstanceKey() {
  const QString display = qEnvironmentVariable("DISPLAY");
  QString safe;
  for (QChar c : display) safe += (c.isLetterOrNumber() || c == u'.') ? c : QChar(u'_');
  return QStringLiteral("zolt-%1-%2").arg(getuid()).arg(safe);
}

std::string SingleInstanceSocketPath(const QString& key) {
  std::string dir = qEnvironmentVariable("XDG_RUNTIME_DIR").toStdString();
  if (dir.empty() || !PrivateDirectory(dir)) {
    dir = "/tmp/zolt-" + std::to_string(getuid());
    if (!PrivateDirectory(dir)) return {};
  }
  return dir + "/" + key.toStdString();
}

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent), path_(SingleInstanceSocketPath(key)) {}

SingleInstance::~SingleInstance() {
  for (auto& [fd, notifier] : clients_) close(fd);
  clients_.clear();
  if (listenFd_ >= 0) {
    close(listenFd_);
    unlink(path_.c_str());
  }
}

SingleInstance::HandOver SingleInstance::HandOverToRunningInstance() {
  if (path_.empty()) return HandOver::RunHere;  // no private place for the socket: run alone
  if (const HandOver asked = AskRunningInstance(); asked != HandOver::RunHere) return asked;
  if (Listen()) return HandOver::RunHere;
  // Two starts at the same moment: the other one may have taken the name just now.
  if (const HandOver asked = AskRunningInstance(); asked != HandOver::RunHere) return asked;
  // Nobody listens on the name: a socket file left by a program that died.
  unlink(path_.c_str());
  Listen();
  return HandOver::RunHere;
}

// Every step is bounded: the connection is made without waiting (a full queue of a program
// that no longer accepts refuses it at once), and the answer is awaited kAnswerMs at most.
SingleInstance::HandOver SingleInstance::AskRunningInstance() {
  sockaddr_un address{};
  if (!MakeAddress(path_, address)) return HandOver::RunHere;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return HandOver::RunHere;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    const int error = errno;
    close(fd);
    // Someone listens but takes no more connections: a program that is hung or stopped.
    if (error == EAGAIN) return HandOver::NoAnswer;
    return HandOver::RunHere;
  }
  const bool sent = send(fd, kShowRequest, sizeof kShowRequest - 1, MSG_NOSIGNAL) > 0;
  // A running instance that is busy (a modal dialog open) answers when its loop runs.
  bool answered = false;
  if (sent && WaitReadable(fd, kAnswerMs)) {
    char answer[8];
    answered = recv(fd, answer, sizeof answer, 0) > 0;
  }
  close(fd);
  return answered ? HandOver::HandedOver : HandOver::NoAnswer;
}

bool SingleInstance::Listen() {
  sockaddr_un address{};
  if (!MakeAddress(path_, address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return false;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
    close(fd);
    return false;
  }
  listenFd_ = fd;
  listenNotifier_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
  connect(listenNotifier_, &QSocketNotifier::activated, this, &SingleInstance::Accept);
  return true;
}

void SingleInstance::Accept() {
  for (;;) {
    const int client = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (client < 0) return;
    auto notifier = std::make_unique<QSocketNotifier>(client, QSocketNotifier::Read);
    connect(notifier.get(), &QSocketNotifier::activated, this,
            [this, client] { ReadRequest(client); });
    clients_[client] = std::move(notifier);
  }
}

void SingleInstance::ReadRequest(int client) {
  char request[64];
  const ssize_t got = recv(client, request, sizeof request, 0);
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
  const bool asked = got > 0 && std::memchr(request, '\n', std::size_t(got)) != nullptr;
  if (asked) send(client, kShownAnswer, sizeof kShownAnswer - 1, MSG_NOSIGNAL);
  // One request a connection; a client that sent part of one and went away is dropped too.
  if (asked || got <= 0) {
    QSocketNotifier* notifier = clients_.at(client).release();
    notifier->setEnabled(false);
    notifier->deleteLater();  // not here: this runs inside the notifier's own signal
    clients_.erase(client);
    close(client);
  }
  if (asked) Q_EMIT ShowRequested();
}

}  // namespace zolt
