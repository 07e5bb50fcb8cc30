// The main window's preview clock shows the time after a phrase is picked from a phrase box
// from its list: the activation that follows the box's list shows "00:00" for one tick only.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "main/Orbek.h"
#include "platform/BevelPanel.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/regional.h"
#include "support/temp_dir.h"

namespace zolt {
namespace {

MainWindowServices QuietDesktop() {
  MainWindowServices s;
  s.idlemon.setStartDelay = [](int16_t) {};
  s.idlemon.decrementCounter = [] { return int16_t(-100); };
  s.installIdleHook = [] {};
  s.removeIdleHook = [] {};
  s.isDosBoxActive = [] { return false; };
  s.screenSaverActive = [] { return true; };
  s.setScreenSaverActive = [](bool) {};
  s.holdDesktopSaver = [](bool) {};
  s.askReturnTime = [](int16_t&, int16_t&) { return 0; };
  s.showBar = [](const BarLook&, AbsenceParams&) {};
  s.chooseMemoFile = [](const std::string&) { return std::optional<std::string>(); };
  s.showMemoFile = [](const std::string&) {};
  s.showAbout = [] {};
  return s;
}

TEST(PreviewClock, ShowsTheTimeAfterAPhraseIsPickedFromABox) {
  test::TempDir dir;
  SetProgramDir(dir.Dir());
  RegionalSettings regional;
  regional.iTime = 1;
  SetRegionalForTest(regional);
  SetClockForTest([] {
    LocalDateTime t{2026, 12, 20};
    t.hour = 16;
    return t;
  });
  {
    TForm1 form(QuietDesktop());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MiniClockText == "16:00"; }, 3000));

    {
      QComboBox* box = form.OrbekBox1;
      // The box's list opened with a click on its arrow, the next phrase taken with the keys.
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
      QAbstractItemView* list = box->view();
      ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
      QTest::keyClick(list, Qt::Key_Down);
      QTest::keyClick(list, Qt::Key_Return);
      ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));
      // Within the next tick the time is back, and it stays.
      EXPECT_TRUE(QTest::qWaitFor(
          [&] { return form.MiniPanel2->Caption() == QStringLiteral(" 16:00"); }, 1500))
          << form.MiniPanel2->Caption().toStdString();
      QTest::qWait(1100);
      EXPECT_EQ(form.MiniPanel2->Caption(), QStringLiteral(" 16:00"));
    }
  }
  SetClockForTest({});
}

}  // namespace
}  // namespace zolt
