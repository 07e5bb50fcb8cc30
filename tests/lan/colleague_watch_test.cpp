#include "lan/colleague_watch.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TextLines Lines(std::initializer_list<const char*> lines) {
  TextLines out;
  for (const char* line : lines) out.push_back(Sjis(line));
  return out;
}

using Handles = std::vector<std::string>;

TEST(ColleagueWatch, TellsAReturnToTheDeskOnceAndEndsTheWatch) {
  ColleagueWatch watch;
  watch.Watch(Sjis("鈴木"));
  // The first read is the baseline: who is in already is no news.
  EXPECT_EQ(watch.TakeRead(Lines({"鈴木:在席", "田中:会議"})), Handles{});
  EXPECT_EQ(watch.TakeRead(Lines({"鈴木:食堂@14:00", "田中:会議"})), Handles{});
  EXPECT_EQ(watch.TakeRead(Lines({"鈴木:在席", "田中:在席"})), Handles{Sjis("鈴木")});
  EXPECT_TRUE(watch.Empty());
  // Out and back again: nobody watches any more.
  EXPECT_EQ(watch.TakeRead(Lines({"鈴木:退席"})), Handles{});
  EXPECT_EQ(watch.TakeRead(Lines({"鈴木:在席"})), Handles{});
}

TEST(ColleagueWatch, AKeptWatchTellsEveryReturnAndAMissingLineCountsAsAway) {
  ColleagueWatch watch;
  watch.keep = true;
  watch.Watch("a");
  watch.Watch("b");
  EXPECT_EQ(watch.TakeRead(Lines({"a:休止"})), Handles{});
  // b had no line; a came back from 休止. Both are told, in the order watched.
  EXPECT_EQ(watch.TakeRead(Lines({"b:在席", "a:在席"})), (Handles{"a", "b"}));
  EXPECT_EQ(watch.TakeRead(Lines({"b:在席", "a:在席"})), Handles{});  // no change, no word
  EXPECT_EQ(watch.TakeRead(Lines({"a:退席", "b:在席"})), Handles{});
  EXPECT_EQ(watch.TakeRead(Lines({"a:在席", "a:退席"})), Handles{"a"});  // the first line
  EXPECT_EQ(watch.Handles(), (Handles{"a", "b"}));
}

TEST(ColleagueWatch, StoredHandlesComeBackAndFitOneLine) {
  ColleagueWatch watch;
  watch.Load({Sjis("鈴木:田中::鈴木:x"), true});
  EXPECT_EQ(watch.Handles(), (Handles{Sjis("鈴木"), Sjis("田中"), "x"}));
  EXPECT_EQ(watch.Stored(), (WatchedColleagues{Sjis("鈴木:田中:x"), true}));
  watch.Watch("a:b");  // no handle holds ":"
  EXPECT_FALSE(watch.Watches("a:b"));

  ColleagueWatch many;
  for (int i = 0; i < 40; ++i) many.Watch("handle" + std::to_string(10 + i));
  const std::string stored = many.Stored().Handles;
  EXPECT_LE(stored.size(), kMaxLineBytes);
  EXPECT_EQ(stored.size() % 9, 8u);  // whole handles of 8 bytes, ":" between
}

TEST(ColleagueWatch, NoticeNamesTheColleagueAndTheTime) {
  LocalDateTime now;
  now.hour = 14;
  now.minute = 32;
  EXPECT_EQ(ReturnNotice(Sjis("鈴木"), now), Sjis("鈴木さんが席に戻りました 14:32"));
  now.hour = 9;
  now.minute = 5;
  EXPECT_EQ(ReturnNotice("a", now), Sjis("aさんが席に戻りました 9:05"));
}

}  // namespace
}  // namespace zolt
