/*
 * Checks the Qt message boxes by letting them open and answering them from a timer. Each test
 * creates a BoxAnswerer first and then makes the call that blocks in the modal box. The timer
 * fires in that box's event loop, records what the box shows and clicks a button, which lets the
 * call return. The assertions then read the recorded values.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/errors.h"
#include "platform/sjis.h"
#include "widgets/MessageBoxQt.h"

namespace zolt {
namespace {

// Waits for the next modal message box, notes what it shows and presses the given button.
class BoxAnswerer {
 public:
  explicit BoxAnswerer(QMessageBox::StandardButton press) {
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this, press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) return;
      title = box->windowTitle();
      text = box->text();
      format = box->textFormat();
      icon = box->icon();
      buttons = box->standardButtons();
      flags = box->windowFlags();
      // One answerer serves one box, so the timer stops before the click closes it. button() gives
      // null for a button the box lacks, so press must be among those shown.
      timer_.stop();
      box->button(press)->click();
    });
    timer_.start();
  }

  QString title;
  QString text;
  // Starts at a value other than the expected PlainText, so a box that was never seen can't pass
  // the check.
  Qt::TextFormat format = Qt::AutoText;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  Qt::WindowFlags flags;

 private:
  QTimer timer_;
};

TEST(MessageBoxQt, PresenterShowsPlainTextWithTitleAndReturnsTheButton) {
  InstallMessageBoxPresenter();
  struct Case {
    MessageButtons buttons;
    QMessageBox::StandardButton press;
    MessageResult result;
  } cases[] = {
      {MessageButtons::Ok, QMessageBox::Ok, MessageResult::Ok},
      {MessageButtons::YesNo, QMessageBox::Yes, MessageResult::Yes},
      {MessageButtons::YesNo, QMessageBox::No, MessageResult::No},
  };
  for (const Case& c : cases) {
    BoxAnswerer box(c.press);
    // The tags must arrive as literal characters; shown as rich text, they would vanish into bold
    // type.
    EXPECT_EQ(ShowMessage(Sjis("<b>在席</b> を書けません"), c.buttons), c.result);
    EXPECT_EQ(box.title, QString::fromUtf8("ＺＯＬＴ"));
    EXPECT_EQ(box.text, QString::fromUtf8("<b>在席</b> を書けません"));
    EXPECT_EQ(box.format, Qt::PlainText);
    EXPECT_EQ(box.buttons, c.buttons == MessageButtons::Ok
                               ? QMessageBox::StandardButtons(QMessageBox::Ok)
                               : QMessageBox::Yes | QMessageBox::No);
  }
  SetMessagePresenter(nullptr);
}

// Messages joined by a carriage return (byte 13) show on two lines, above every window.
TEST(MessageBoxQt, CarriageReturnBreaksTheLine) {
  InstallMessageBoxPresenter();
  // Each joint must give exactly one line break, so a carriage return followed by a line feed
  // counts once, not twice.
  for (const char* joint : {"\r", "\r\n", "\n"}) {
    BoxAnswerer box(QMessageBox::Ok);
    ShowMessage(Sjis("指定されたファイルから") + joint + Sjis("読めません"));
    EXPECT_EQ(box.text, QString::fromUtf8("指定されたファイルから\n読めません")) << joint;
    EXPECT_TRUE(box.flags & Qt::WindowStaysOnTopHint);  // seen above the away bar
  }
  SetMessagePresenter(nullptr);
}

TEST(MessageBoxQt, ErrorBoxShowsTheErrorText) {
  BoxAnswerer box(QMessageBox::Ok);
  try {
    // Caught as std::exception, so ShowErrorBox is handed only that base type, and the Sjis
    // message must still come out as the same Unicode text.
    throw ZoltError(Sjis("/x/ZOLT.INI に書き込めません"));
  } catch (const std::exception& error) {
    ShowErrorBox(error);
  }
  EXPECT_EQ(box.title, QString::fromUtf8("ＺＯＬＴ"));
  EXPECT_EQ(box.text, QString::fromUtf8("/x/ZOLT.INI に書き込めません"));
  EXPECT_EQ(box.format, Qt::PlainText);
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
}

}  // namespace
}  // namespace zolt
