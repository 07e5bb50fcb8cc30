/*
 * Shows the program's messages as blocking Qt boxes. The presenter handed to the message layer and
 * the error boxes both go through RunBox, which decodes the Shift-JIS text, evens out its line
 * breaks and returns the button that ended the box. The presenter maps that button back to a
 * MessageResult.
 */
#include "widgets/MessageBoxQt.h"

#include <QApplication>
#include <QMessageBox>

#include "platform/sjis.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

QWidget* DefaultParent(QWidget* parent) {
  return parent ? parent : QApplication::activeWindow();
}

int RunBox(QMessageBox::Icon icon, const std::string& sjisText,
           QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton,
           QWidget* parent) {
  // The old platform broke message lines at a carriage return alone as well.
  QString text = QStringFromSjis(sjisText);
  // The pair goes first: "a\r\nb" becomes "a\nb", while turning lone returns first would leave two
  // breaks.
  text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
  QMessageBox box(icon, MessageBoxCaption(), text, buttons, DefaultParent(parent));
  // Left to guess, Qt would render a message that looks like HTML as markup.
  box.setTextFormat(Qt::PlainText);
  // Above the away bar too, which stays on top of everything while it is up.
  box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.setDefaultButton(defaultButton);
  return box.exec();
}

}  // namespace

QString MessageBoxCaption() {
  static const QString caption = UiText("ＺＯＬＴ");
  return caption;
}

void InstallMessageBoxPresenter() {
  SetMessagePresenter([](const std::string& text, MessageButtons buttons) {
    if (buttons == MessageButtons::YesNo) {
      int pressed = RunBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Yes, nullptr);
      // Any ending other than Yes counts as No.
      return pressed == QMessageBox::Yes ? MessageResult::Yes : MessageResult::No;
    }
    RunBox(QMessageBox::NoIcon, text, QMessageBox::Ok, QMessageBox::Ok, nullptr);
    return MessageResult::Ok;
  });
}

void ShowErrorBox(const std::string& sjisText, QWidget* parent) {
  RunBox(QMessageBox::Critical, sjisText, QMessageBox::Ok, QMessageBox::Ok, parent);
}

void ShowErrorBox(const std::exception& error, QWidget* parent) {
  ShowErrorBox(std::string(error.what()), parent);
}

}  // namespace zolt
