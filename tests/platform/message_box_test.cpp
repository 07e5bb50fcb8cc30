/*
 * Checks that ShowMessage passes its text and buttons to whichever presenter is installed and
 * returns the presenter's answer, and that MessageNaming puts a name into a message at its mark.
 */
#include "platform/message_box.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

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
  // The lambda refers to the local vector, so it must not stay installed once this test returns.
  // With no presenter even a YesNo question is answered Ok, so callers can't count on getting Yes
  // or No.
  SetMessagePresenter(nullptr);
  EXPECT_EQ(ShowMessage("c", MessageButtons::YesNo), MessageResult::Ok);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], std::make_pair(std::string("a"), MessageButtons::Ok));
  EXPECT_EQ(shown[1], std::make_pair(std::string("b"), MessageButtons::YesNo));
}

// The name goes in once and as it is, even when it holds "%s" itself.
TEST(MessageBox, MessageNamingPutsTheNameInOnce) {
  EXPECT_EQ(MessageNaming(Sjis("ファイル %s は開けません"), "/tmp/%s.MEM"),
            Sjis("ファイル ") + "/tmp/%s.MEM" + Sjis(" は開けません"));
  EXPECT_EQ(MessageNaming("no mark", "x"), "no mark");
}

}  // namespace
}  // namespace zolt
