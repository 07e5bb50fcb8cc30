// Message boxes, reached from display-free logic. The program installs a presenter that
// shows a QMessageBox (caption the application title); tests install one that records.
#pragma once

#include <functional>
#include <string>

namespace zolt {

enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// text is Shift-JIS. Returns the button pressed (Ok when no presenter is installed).
using MessagePresenter = std::function<MessageResult(const std::string& text, MessageButtons)>;

void SetMessagePresenter(MessagePresenter presenter);
MessageResult ShowMessage(const std::string& sjisText, MessageButtons buttons = MessageButtons::Ok);

// The text of a message that names something (a file, most often): format with its first
// "%s" replaced by name.
std::string MessageNaming(const std::string& format, const std::string& name);

}  // namespace zolt
