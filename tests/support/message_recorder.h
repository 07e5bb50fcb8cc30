// Records every message shown while it lives, answering each with OK.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/message_box.h"

namespace zolt::test {

class MessageRecorder {
 public:
  MessageRecorder() {
    SetMessagePresenter([this](const std::string& text, MessageButtons buttons) {
      shown.push_back(text);
      // The answer is OK, which only an OK box can give.
      EXPECT_EQ(buttons, MessageButtons::Ok) << text;
      return MessageResult::Ok;
    });
  }
  ~MessageRecorder() { SetMessagePresenter(nullptr); }
  MessageRecorder(const MessageRecorder&) = delete;
  MessageRecorder& operator=(const MessageRecorder&) = delete;

  std::vector<std::string> shown;
};

}  // namespace zolt::test
