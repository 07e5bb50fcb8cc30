// Nothing the settings dialog or the font dialog shows is cut or crowded; ctest runs these
// at the normal scale and at QT_SCALE_FACTOR=2.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "platform/sjis.h"
#include "settings/FontDialog.h"
#include "settings/SettingsDialog.h"
#include "support/text_fit.h"

namespace zolt {
namespace {

TEST(TextFit, TheSettingsDialogCutsAndCrowdsNoText) {
  SettingsDialog dialog{SettingsDialogServices{}};
  EXPECT_EQ(test::CutOrCrowdedTexts(dialog), std::vector<std::string>{});
}

// The sample at the large sizes of the list, typed into the size field, upright and in the
// widest style (bold italic, clicked in the style list).
TEST(TextFit, TheFontSampleIsWholeAtLargeSizes) {
  FontChooser chooser(FontSpec{Sjis("ＭＳ 明朝"), 12, 0, false, false}, nullptr);
  chooser.show();
  for (int style : {0, 3}) {
    QListWidget* styles = chooser.StyleList;
    QTest::mouseClick(styles->viewport(), Qt::LeftButton, {},
                      styles->visualItemRect(styles->item(style)).center());
    for (int size : {28, 36, 48}) {
      chooser.SizeEdit->setFocus();
      QTest::keyClick(chooser.SizeEdit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(chooser.SizeEdit, QString::number(size));
      ASSERT_EQ(chooser.Sample->font().pointSize(), size);
      const QSize hint = chooser.Sample->sizeHint();
      EXPECT_GE(chooser.Sample->width(), hint.width()) << size << " pt, style " << style;
      EXPECT_GE(chooser.Sample->height(), hint.height()) << size << " pt, style " << style;
      // The dialog holds the sample whole.
      const QRect sample(chooser.Sample->mapTo(&chooser, QPoint(0, 0)), chooser.Sample->size());
      EXPECT_TRUE(chooser.rect().contains(sample)) << size << " pt, style " << style;
      EXPECT_EQ(test::CutOrCrowdedTexts(chooser), std::vector<std::string>{}) << size << " pt";
    }
  }
}

}  // namespace
}  // namespace zolt
