#include "platform/message_box.h"

#include <gtest/gtest.h>

namespace zolt {
namespace {

TEST(MessageBox, PresenterGetsTextAndButtonsAndGivesTheAnswer) {
  EXPECT_EQ(ShowMessage("no presenter", MessageButtons::YesNo), MessageResult::Ok);
  std::vector<std::pair<std::string, MessageButtons>> shown;
  SetMessagePresenter([&](const std::string& text, MessageButtons buttons) {
    shown.emplace_back(text, buttons);
    return buttons == MessageButtons::YesNo ? MessageResult::No : MessageResult::Ok;
  });
  EXPECT_EQ(ShowMessage("a"), MessageResult::Ok);
  EXPECT_EQ(ShowMessage("b", MessageButtons::YesNo), MessageResult::No);
  SetMessagePresenter(nullptr);
  EXPECT_EQ(ShowMessage("c", MessageButtons::YesNo), MessageResult::Ok);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::make_pair(std::string("a"), MessageButtons::Ok));
  EXPECT_EQ(shown[1], std::make_pair(std::string("b"), MessageButtons::YesNo));
}

}  // namespace
}  // namespace zolt
