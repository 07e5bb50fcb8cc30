#include "settings/font_choice.h"

#include <gtest/gtest.h>

#include "platform/sjis.h"

namespace zolt {
namespace {

// Two names share DejaVu Sans, so that face cannot be traced back to one of them.
const std::vector<FaceStandIn> kStandIns = {{Sjis("ＭＳ 明朝"), Sjis("IPA明朝")},
                                            {"Century Gothic", "URW Gothic"},
                                            {"Small Fonts", "DejaVu Sans"},
                                            {"Tiny", "DejaVu Sans"}};

TEST(FontChoice, FacesAreListedOnceWithoutTheirFoundry) {
  // A bracketed foundry is cut at the end of a name only, and empty names are dropped.
  EXPECT_EQ(ListedFaces({"URW Gothic [UKWN]", "URW Gothic [urw]", "Sans [x] y", "", "DejaVu Sans"}),
            (std::vector<std::string>{"URW Gothic", "Sans [x] y", "DejaVu Sans"}));
}

TEST(FontChoice, APickedFaceIsStoredByTheOneNameItStandsFor) {
  EXPECT_EQ(StoredFaceName(Sjis("IPA明朝"), kStandIns), Sjis("ＭＳ 明朝"));
  EXPECT_EQ(StoredFaceName("urw gothic", kStandIns), "Century Gothic");
  EXPECT_EQ(StoredFaceName("DejaVu Sans", kStandIns), "DejaVu Sans");  // two names: itself
  EXPECT_EQ(StoredFaceName("Liberation Serif", kStandIns), "Liberation Serif");
}

TEST(FontChoice, OnlyWhatTheUserChangedIsStored) {
  const FontSpec stored{"Century Gothic", 27, 0xFFFF00, true, false};
  // An unchanged face keeps its stored name. Style index 2 is bold, 0 neither, 3 bold and italic.
  const FontShown shown{"URW Gothic", FontStyleIndex(true, false), 27};
  struct Case {
    FontShown picked;
    int32_t color;
    FontSpec chosen;
  } cases[] = {
      {shown, 0xFFFF00, stored},
      {{"URW Gothic", 0, 27}, 0xFFFF00, {"Century Gothic", 27, 0xFFFF00, false, false}},
      {{"URW Gothic", 3, 27}, 0xFFFF00, {"Century Gothic", 27, 0xFFFF00, true, true}},
      {{Sjis("IPA明朝"), 2, 9}, 0, {Sjis("ＭＳ 明朝"), 9, 0, true, false}},
      {{"Liberation Serif", 2, 27}, -16, {"Liberation Serif", 27, -16, true, false}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChosenFont(stored, shown, c.picked, c.color, kStandIns), c.chosen) << c.picked.face;
  }
}

TEST(FontChoice, TypedSizes) {
  EXPECT_EQ(FontSizeOfText("14"), 14);
  EXPECT_EQ(FontSizeOfText("999"), 999);
  // Accepted sizes are plain digits from 1 to 999.
  for (const char* text : {"", "0", "1000", "12a", "-3", " 9"}) {
    EXPECT_FALSE(FontSizeOfText(text)) << text;
  }
}

}  // namespace
}  // namespace zolt
