// The main window's preview clock shows the time after a phrase is picked from a phrase box
// from its list: the activation that follows the box's list shows "00:00" for one tick only.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>

#include "main/MainWindow.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/regional.h"
#include "support/temp_dir.h"
#include "widgets/BevelPanel.h"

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
    MainWindow form(QuietDesktop());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.MiniClockText == "16:00"; }, 3000));

    // The box's list opened with a click on its arrow, the next phrase taken with the keys:
    // the list is part of the main window, whose activation (and its "00:00") does not
    // come again; the clock goes on showing the time.
    QComboBox* box = form.destinationBox;
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 8, box->height() / 2));
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list->isVisible(); }, 2000));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->isVisible(); }, 2000));
    EXPECT_EQ(form.destinationBox->currentIndex(), 2);
    for (int i = 0; i < 30; ++i) {  // the focus back on the main window, a tick meanwhile
      EXPECT_EQ(form.previewClockPanel->Caption(), QStringLiteral(" 16:00"));
      QTest::qWait(40);
    }
  }
  SetClockForTest({});
}

}  // namespace
}  // namespace zolt
