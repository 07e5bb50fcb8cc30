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
    std::lock_guard lock(presenterMutex);
    current = presenter;
  }
  return current ? current(sjisText, buttons) : MessageResult::Ok;
}

}  // namespace zolt
