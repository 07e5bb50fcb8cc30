/*
 * Shares one presenter between threads: it is set under a mutex, and each message goes to a copy
 * of it.
 */
#include "platform/message_box.h"

#include <mutex>

namespace zolt {
namespace {

std::mutex presenterMutex;
MessagePresenter presenter;

}  // namespace

void SetMessagePresenter(MessagePresenter newPresenter) {
  std::lock_guard lock(presenterMutex);
  presenter = std::move(newPresenter);
}

MessageResult ShowMessage(const std::string& sjisText, MessageButtons buttons) {
  MessagePresenter current;
  {
    // Held only for the copy, so a presenter may itself call ShowMessage without deadlock.
    std::lock_guard lock(presenterMutex);
    current = presenter;
  }
  return current ? current(sjisText, buttons) : MessageResult::Ok;
}

std::string MessageNaming(const std::string& format, const std::string& name) {
  std::string text = format;
  const std::size_t at = text.find("%s");
  // Plain replacement, not printf: a "%" inside name stays as it is.
  if (at != std::string::npos) text.replace(at, 2, name);
  return text;
}

}  // namespace zolt
