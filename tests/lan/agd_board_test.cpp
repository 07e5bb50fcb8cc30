#include "lan/agd_board.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(AgdBoard, SplitsALineIntoHandleStatusAndReturnTime) {
  struct Case {
    std::string line;
    BoardRow row;
  };
  const std::string x38(38, 'x');
  const std::string x37(37, 'x');
  const Case cases[] = {
      {"ABC:" + Sjis("在席"), {"ABC", Sjis("在席"), ""}},
      {"carol:" + Sjis("食堂") + "@ 9:05", {"carol", Sjis("食堂"), " 9:05"}},
      // No ":": no handle, the whole shown part is the status.
      {"no colon line", {"", "no colon line", ""}},
      {":" + Sjis("会議"), {"", Sjis("会議"), ""}},
      // A leading "@" is no return mark.
      {"ab:@ 9:05", {"ab", "@ 9:05", ""}},
      // Handle, ":" and destination fit 40 bytes; a longer destination is cut and marked,
      // before a two-byte character that would not fit whole.
      {"h:" + x38, {"h", x38, ""}},
      {"h:" + x38 + "tail", {"h", std::string(36, 'x') + Sjis("…"), ""}},
      {"h:" + x37 + Sjis("食") + "z", {"h", std::string(36, 'x') + Sjis("…"), ""}},
      {"h:" + std::string(35, 'x') + Sjis("食堂"), {"h", std::string(35, 'x') + Sjis("…"), ""}},
      // The whole line is split: a long destination keeps its return time.
      {Sjis("taro:東京本社ビル十二階大会議室で会議中@18:00"),
       {"taro", Sjis("東京本社ビル十二階大会議室で会議中"), "18:00"}},
      {Sjis("hanako:東京本社ビル十二階大会議室で会議中@18:00"),
       {"hanako", Sjis("東京本社ビル十二階大会議室で会…"), "18:00"}},
      // The first ":" splits wherever it is; a handle that fills the line leaves only the mark.
      {std::string(45, 'y') + ":a", {std::string(45, 'y'), Sjis("…"), ""}},
      // The full-width space's 0x40 is no return mark.
      {"k:" + Sjis("外　出") + "@12:30", {"k", Sjis("外　出"), "12:30"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitBoardLine(c.line), c.row) << c.line;
}

TEST(AgdBoard, RowColourIsDecidedByTheStatusThenTheHandle) {
  struct Case {
    int row;
    BoardRow cells;
    RowLook look;
  };
  const Case cases[] = {
      {1, {"ABC", Sjis("在席"), ""}, RowLook::Present},
      {2, {"ABC", Sjis("退席"), ""}, RowLook::Left},
      {3, {"ABC", Sjis("休止"), ""}, RowLook::Listed},
      {4, {"ABC", Sjis("食堂"), " 9:05"}, RowLook::Listed},
      {5, {"SYS", "ROSTER #01", ""}, RowLook::Listed},
      {6, {"", "no colon line", ""}, RowLook::Grid},
      {7, {}, RowLook::Grid},
      {0, {Sjis("ハンドル"), Sjis("行先/状態"), Sjis("戻席時刻")}, RowLook::Grid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowLookOf(c.row, c.cells), c.look) << c.row;
  }
}

TEST(AgdBoard, ReturnTimePassedWithinTwelveHoursIsOverdue) {
  auto at = [](int hour, int minute) {
    LocalDateTime t;
    t.hour = hour;
    t.minute = minute;
    return t;
  };
  struct Case {
    std::string returnTime;
    LocalDateTime now;
    bool overdue;
  };
  const Case cases[] = {
      {" 9:05", at(14, 0), true},
      {"14:00", at(14, 0), true},   // the minute has come
      {"14:01", at(14, 0), false},  // still to come
      {" 2:01", at(14, 0), true},
      {" 2:00", at(14, 0), false},  // twelve hours ago or more: taken
                                    // as tomorrow's
      {" 1:59", at(14, 0), false},
      {"23:30", at(1, 0), true},  // over midnight
      {" 1:30", at(23, 0), false},
      {"", at(14, 0), false},
      {"ab", at(14, 0), false},
      {"25:00", at(14, 0), false},
      {"24:30", at(0, 40), false},  // no hour of the clock, not 0:30 of the next day
      {"14:60", at(15, 5), false},
      {"12:345", at(14, 0), false},
      {"14:005", at(14, 10), false},  // three digits are no minute
      {"014:00", at(14, 10), false},
      {":30", at(1, 0), false},  // no hour at all, not 0:30
      {"14:", at(15, 0), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsOverdue(c.returnTime, c.now), c.overdue)
        << "'" << c.returnTime << "' at " << c.now.hour << ":" << c.now.minute;
  }
}

}  // namespace
}  // namespace zolt
