#include "main/tray_state.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(OwnStateText, SaysThePresenceWordsAsTheyAreAndAnAbsenceWithItsReturnTime) {
  const struct {
    std::string status;
    OwnState state;
    std::string text;
  } cases[] = {
      {Sjis("在席"), OwnState::Present, Sjis("在席")},
      {Sjis("退席"), OwnState::Left, Sjis("退席")},
      {Sjis("休止"), OwnState::Paused, Sjis("休止")},
      {Sjis("食堂"), OwnState::Out, Sjis("外出 食堂")},
      // The hour's blank goes; the minute stays whole.
      {Sjis("食堂@ 9:05"), OwnState::Out, Sjis("外出 食堂 (9:05に戻る)")},
      {Sjis("会議室@14:30"), OwnState::Out, Sjis("外出 会議室 (14:30に戻る)")},
      // A return mark without a time, or with blanks only: no return part.
      {Sjis("食堂@"), OwnState::Out, Sjis("外出 食堂")},
      {Sjis("食堂@  "), OwnState::Out, Sjis("外出 食堂")},
      // A full-width blank ends in the byte of "@": still part of the destination.
      {Sjis("本社　@10:00"), OwnState::Out, Sjis("外出 本社　 (10:00に戻る)")},
      // A word of the present states inside a destination is an absence.
      {Sjis("在席会議"), OwnState::Out, Sjis("外出 在席会議")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8FromSjis(c.status));
    EXPECT_EQ(OwnStateOf(c.status), c.state);
    EXPECT_EQ(Utf8FromSjis(OwnStateText(c.status)), Utf8FromSjis(c.text));
  }
}

}  // namespace
}  // namespace zolt
