#include "lan/board_view.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

std::vector<BoardRow> Rows(std::initializer_list<const char*> lines) {
  std::vector<BoardRow> rows;
  for (const char* line : lines) rows.push_back(SplitBoardLine(Sjis(line)));
  return rows;
}

LocalDateTime At(int hour, int minute) {
  LocalDateTime t;
  t.hour = hour;
  t.minute = minute;
  return t;
}

TEST(BoardView, SearchFindsHandleOrDestinationAtWholeCharacters) {
  struct Case {
    const char* line;
    const char* text;
    bool found;
  };
  const Case cases[] = {
      {"鈴木:食堂", "鈴", true},
      {"鈴木:食堂", "食堂", true},
      {"Suzuki:Lobby", "suzu", true},  // ASCII without regard to case
      {"Suzuki:Lobby", "LOBBY", true},
      {"鈴木:食堂", "会議", false},
      // "ア" is 83 41: a text "A" must not be found in its second byte.
      {"x:ア", "A", false},
      // "ア" followed by "B": 83 41 42; the bytes 41 42 ("AB") straddle a character.
      {"x:アB", "AB", false},
      {"x:会議@14:00", "14", false},  // the return time is not searched
      {":会議", "", false},           // no handle: not a person
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RowMatches(SplitBoardLine(Sjis(c.line)), Sjis(c.text)), c.found)
        << c.line << " / " << c.text;
  }
}

TEST(BoardView, ShownRowsKeepTheFileOrderUntilSorted) {
  const auto rows = Rows({"b:x", ":no handle", "a:y", "", "c:z"});
  EXPECT_EQ(ShownRows(rows, "", {}, At(12, 0)), (std::vector<std::size_t>{0, 1, 2, 3, 4}));
  // Sorted: rows without a handle go last, in either direction.
  EXPECT_EQ(ShownRows(rows, "", {kHandleColumn, false}, At(12, 0)),
            (std::vector<std::size_t>{2, 0, 4, 1, 3}));
  EXPECT_EQ(ShownRows(rows, "", {kHandleColumn, true}, At(12, 0)),
            (std::vector<std::size_t>{4, 0, 2, 1, 3}));
  EXPECT_EQ(ShownRows(rows, "y", {kHandleColumn, false}, At(12, 0)), (std::vector<std::size_t>{2}));
}

TEST(BoardView, ReturnTimeSortsOverdueFirstThenTheNearest) {
  // Now 12:00: 11:00 and 9:00 are overdue (9:00 the longest), 13:00 comes first of the rest,
  // 23:30 later; 1:00 passed 11 hours ago and is overdue too; no time last.
  const auto rows =
      Rows({"a:x", "b:x@13:00", "c:x@11:00", "d:x@23:30", "e:x@ 9:00", "f:x@ 1:00", "g:x@12:00"});
  EXPECT_EQ(ShownRows(rows, "", {kReturnColumn, false}, At(12, 0)),
            (std::vector<std::size_t>{5, 4, 2, 6, 1, 3, 0}));
  EXPECT_EQ(ShownRows(rows, "", {kReturnColumn, true}, At(12, 0)),
            (std::vector<std::size_t>{0, 3, 1, 6, 2, 4, 5}));
}

TEST(BoardView, CountsTheOfficeWithoutTheFillerLine) {
  const auto rows = Rows({"SYS:ROSTER #01", "a:在席", "b:在席", "c:退席", "d:休止", "e:食堂@13:00",
                          "f:会議中", ":在席", "g:"});
  const OfficeCount count = CountOffice(rows);
  EXPECT_EQ(count, (OfficeCount{2, 2, 1, 1}));
  EXPECT_EQ(OfficeLine(count), Sjis("在席 2・外出 2・退席 1・休止 1"));
}

}  // namespace
}  // namespace zolt
