// A fresh directory for presence files, removed with everything in it, and a recorder for the
// messages the code under test shows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace zolt::testing {

class PresenceDir {
 public:
  PresenceDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zolt-lan-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
  }
  ~PresenceDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  PresenceDir(const PresenceDir&) = delete;
  PresenceDir& operator=(const PresenceDir&) = delete;

  std::string Dir() const { return path_.string() + "/"; }
  std::string File(const std::string& name = "FOLLOWME.DAT") const {
    return (path_ / name).string();
  }
  void Write(const std::string& bytes, const std::string& name = "FOLLOWME.DAT") const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  std::string Read(const std::string& name = "FOLLOWME.DAT") const {
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Every name in the directory, to see that nothing was created or left behind.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

// Records every message shown while it lives.
class MessageRecorder {
 public:
  MessageRecorder() {
    SetMessagePresenter([this](const std::string& text, MessageButtons buttons) {
      shown.push_back(text);
      EXPECT_EQ(buttons, MessageButtons::Ok);
      return MessageResult::Ok;
    });
  }
  ~MessageRecorder() { SetMessagePresenter(nullptr); }
  std::vector<std::string> shown;
};

}  // namespace zolt::testing
