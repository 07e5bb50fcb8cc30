#include "platform/SingleInstance.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>

namespace zolt {
namespace {

constexpr int kConnectMs = 1000;
constexpr int kAnswerMs = 2000;
const QByteArray kShowRequest = "show\n";
const QByteArray kShownAnswer = "ok\n";

}  // namespace

QString SingleInstanceKey() {
  QString display = qEnvironmentVariable("DISPLAY");
  QString safe;
  for (QChar c : display) {
    safe += (c.isLetterOrNumber() || c == u'.') ? c : QChar(u'_');
  }
  return QStringLiteral("zolt-%1-%2").arg(getuid()).arg(safe);
}

SingleInstance::SingleInstance(QString key, QObject* parent)
    : QObject(parent), key_(std::move(key)) {}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::HandOverToRunningInstance() {
  if (AskRunningInstance()) return true;
  if (Listen()) return false;
  // Two starts at the same moment: the other one may have won the name just now.
  if (AskRunningInstance()) return true;
  // Nobody answers on the name: a socket file left by a program that died.
  QLocalServer::removeServer(key_);
  Listen();
  return false;
}

bool SingleInstance::AskRunningInstance() {
  QLocalSocket socket;
  socket.connectToServer(key_);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(kShowRequest);
  if (!socket.waitForBytesWritten(kAnswerMs)) return false;
  // The answer says the running one is alive; a socket that accepts but never answers is
  // still taken as a running instance, so that two main windows never appear.
  socket.waitForReadyRead(kAnswerMs);
  socket.disconnectFromServer();
  return true;
}

bool SingleInstance::Listen() {
  auto* server = new QLocalServer(this);
  server->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server->listen(key_)) {
    delete server;
    return false;
  }
  delete server_;
  server_ = server;
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
  return true;
}

void SingleInstance::AcceptConnections() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      const QByteArray request = socket->readAll();
      if (!request.contains('\n')) return;
      socket->write(kShownAnswer);
      socket->flush();
      Q_EMIT ShowRequested();
    });
  }
}

}  // namespace zolt
