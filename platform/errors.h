// Errors that leave an event handler and are shown in the standard error box.
#pragma once

#include <stdexcept>
#include <string>

namespace zolt {

// what() holds the Shift-JIS text of the message, byte for byte as the user sees it.
class ZoltError : public std::runtime_error {
 public:
  explicit ZoltError(const std::string& sjisMessage) : std::runtime_error(sjisMessage) {}
};

}  // namespace zolt
