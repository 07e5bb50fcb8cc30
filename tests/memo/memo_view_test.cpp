#include "memo/memo_view.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

TEST(MemoFileCaption, NameAfterTheLastSlash) {
  EXPECT_EQ(MemoFileCaption("/home/u/zolt/ZT261220.MEM"), "ZT261220.MEM");
  EXPECT_EQ(MemoFileCaption("ZT261220.MEM"), "ZT261220.MEM");
  EXPECT_EQ(MemoFileCaption("/dir/"), "");
  // "ソ" is 0x83 0x5C: its trail byte is a backslash, never a separator here.
  const std::string name = Sjis("ソフト") + ".MEM";
  EXPECT_EQ(MemoFileCaption("/a/" + name), name);
}

}  // namespace
}  // namespace zolt
