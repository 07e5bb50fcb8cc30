#include "mutter_idle_watch.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>

namespace idlemon {
namespace {

constexpr const char* kService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kPath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* kInterface = "org.gnome.Mutter.IdleMonitor";
constexpr const char* kMatch =
    "type='signal',sender='org.gnome.Mutter.IdleMonitor',"
    "path='/org/gnome/Mutter/IdleMonitor/Core',interface='org.gnome.Mutter.IdleMonitor',"
    "member='WatchFired'";
constexpr IdleFollower::Ms kTimeout{1000};
// A call to the bus never holds the install or the watch for longer than this.
constexpr int kCallTimeoutMs = 2000;

IdleFollower::Time Now() {
  return std::chrono::steady_clock::now();
}

// Calls a method of the idle monitor; the reply or nullptr.
DBusMessage* Call(DBusConnection* connection, const char* method, int first_arg_type, ...) {
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kInterface, method);
  if (!call) return nullptr;
  va_list args;
  va_start(args, first_arg_type);
  const bool filled = dbus_message_append_args_valist(call, first_arg_type, args);
  va_end(args);
  DBusMessage* reply = nullptr;
  if (filled) {
    DBusError error;
    dbus_error_init(&error);
    reply = dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, &error);
    dbus_error_free(&error);
  }
  dbus_message_unref(call);
  return reply;
}

}  // namespace

bool MutterIdleWatch::Start(IdleFollower::Counter counter) noexcept {
  if (running()) return false;
  // The connection moves between the caller's thread and the watch thread.
  if (!dbus_threads_init_default()) return false;
  DBusError error;
  dbus_error_init(&error);
  connection_ = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  dbus_error_free(&error);
  if (!connection_) return false;
  // A lost bus must end the watch, not the process.
  dbus_connection_set_exit_on_disconnect(connection_, false);
  dbus_bus_add_match(connection_, kMatch, &error);
  const bool matched = !dbus_error_is_set(&error);
  dbus_error_free(&error);
  if (matched) active_watch_ = AddActiveWatch();
  int fd = -1;
  if (active_watch_ == 0 || !dbus_connection_get_unix_fd(connection_, &fd)) {
    CloseAll();
    return false;
  }
  // The user-active watch reports the first input after this moment.
  follower_.emplace(kTimeout, true, Now(), counter);
  if (!thread_.Start(Body, this)) {
    CloseAll();
    return false;
  }
  return true;
}

uint32_t MutterIdleWatch::AddActiveWatch() noexcept {
  DBusMessage* reply = Call(connection_, "AddUserActiveWatch", DBUS_TYPE_INVALID);
  if (!reply) return 0;
  dbus_uint32_t id = 0;
  if (!dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) id = 0;
  dbus_message_unref(reply);
  return id;
}

std::optional<uint64_t> MutterIdleWatch::IdleTime() noexcept {
  DBusMessage* reply = Call(connection_, "GetIdletime", DBUS_TYPE_INVALID);
  if (!reply) return std::nullopt;
  dbus_uint64_t ms = 0;
  const bool read = dbus_message_get_args(reply, nullptr, DBUS_TYPE_UINT64, &ms, DBUS_TYPE_INVALID);
  dbus_message_unref(reply);
  if (!read) return std::nullopt;
  return ms;
}

void MutterIdleWatch::Stop() noexcept {
  if (!running()) return;
  if (thread_.forked()) {
    // The connection is the parent's: close the child's copy and forget the rest.
    int fd = -1;
    if (dbus_connection_get_unix_fd(connection_, &fd)) close(fd);
    thread_.Stop();
    connection_ = nullptr;
    active_watch_ = 0;
    next_check_.reset();
    follower_.reset();
    return;
  }
  if (!thread_.Stop()) return;  // stopped from within the watch thread, which goes on
  CloseAll();
}

void MutterIdleWatch::CloseAll() noexcept {
  if (connection_) {
    // The monitor also drops the watches of a connection that goes away; removing them
    // here keeps a shared connection's monitor tidy as well.
    dbus_uint32_t id = active_watch_;
    if (id != 0) {
      if (DBusMessage* reply =
              Call(connection_, "RemoveWatch", DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) {
        dbus_message_unref(reply);
      }
    }
    dbus_connection_close(connection_);
    dbus_connection_unref(connection_);
  }
  connection_ = nullptr;
  active_watch_ = 0;
  next_check_.reset();
  follower_.reset();
}

void MutterIdleWatch::Handle(DBusMessage* message) noexcept {
  if (dbus_message_is_signal(message, DBUS_INTERFACE_LOCAL, "Disconnected")) return;
  if (!dbus_message_is_signal(message, kInterface, "WatchFired")) return;
  dbus_uint32_t id = 0;
  if (!dbus_message_get_args(message, nullptr, DBUS_TYPE_UINT32, &id, DBUS_TYPE_INVALID)) return;
  if (id == 0 || id != active_watch_) return;
  active_watch_ = 0;  // a user-active watch fires once
  const IdleFollower::Time now = Now();
  follower_->Resumed(now);
  next_check_ = now + kTimeout;
}

void MutterIdleWatch::CheckIdle(IdleFollower::Time now) noexcept {
  if (!next_check_ || now < *next_check_) return;
  const std::optional<uint64_t> idle = IdleTime();
  if (!idle) {
    // The monitor did not answer: ask again a second later rather than stop following.
    next_check_ = Now() + kTimeout;
    return;
  }
  const IdleFollower::Ms idle_ms(static_cast<int64_t>(*idle));
  if (idle_ms < kTimeout) {
    next_check_ = Now() + (kTimeout - idle_ms);
    return;
  }
  next_check_.reset();
  follower_->Idled(Now());
  if (active_watch_ == 0) active_watch_ = AddActiveWatch();
  // Input between the ask and the watch would wait for the next one: asked once more.
  const std::optional<uint64_t> again = IdleTime();
  if (again && *again < *idle) {
    follower_->Resumed(Now());
    next_check_ = Now() + (kTimeout - IdleFollower::Ms(static_cast<int64_t>(*again)));
  }
}

int MutterIdleWatch::Due(IdleFollower::Time now) noexcept {
  const int reload = follower_->Tick(now);
  if (!next_check_) return reload;
  const int check =
      *next_check_ <= now
          ? 0
          : static_cast<int>(std::chrono::ceil<IdleFollower::Ms>(*next_check_ - now).count());
  return reload < 0 ? check : std::min(reload, check);
}

void MutterIdleWatch::Body(void* self) noexcept {
  static_cast<MutterIdleWatch*>(self)->Run();
}

void MutterIdleWatch::Run() noexcept {
  int fd = -1;
  dbus_connection_get_unix_fd(connection_, &fd);
  for (;;) {
    // First the ask, whose call may queue messages; then whatever is queued.
    CheckIdle(Now());
    while (DBusMessage* message = dbus_connection_pop_message(connection_)) {
      Handle(message);
      dbus_message_unref(message);
    }
    if (!dbus_connection_get_is_connected(connection_)) return;
    dbus_connection_flush(connection_);
    pollfd fds[2] = {{fd, POLLIN, 0}, {thread_.wake_fd(), POLLIN, 0}};
    const int waited = poll(fds, 2, Due(Now()));
    if (waited < 0 && errno != EINTR) return;
    if (waited > 0 && fds[1].revents != 0) return;
    // Reads what has come and queues it; false once the bus is gone.
    if (waited > 0 && fds[0].revents != 0 && !dbus_connection_read_write(connection_, 0)) return;
    follower_->Tick(Now());
  }
}

}  // namespace idlemon
