// The program's own windows (the real main window and the dialogs it opens), driven by
// scripts/test-ime.sh through the desktop's input method with real keys. Reads commands from
// standard input, one a line, and answers on standard output:
//   settings | lan | prompt       open the settings dialog, the LAN dialog, or the password
//                                 prompt with its memo uncovered (answers "opened <name>")
//   where NAME                    "at X Y": the middle of the visible widget NAME on screen
//   tab NAME INDEX                "at X Y": the middle of tab INDEX of the tab widget or tab
//                                 bar NAME
//   focus                         "focus NAME": the widget with the keyboard focus
//   tip                           "tip HEX": the refusal notice shown now, UTF-8 in hex (it names
//                                 characters Shift-JIS has no code for)
//   text NAME                     "text HEX": the text of the widget NAME, Shift-JIS in hex
//   covered                       "at X Y NAME": a point of the notice shown now over the
//                                 control NAME (not the focused one), or "none"
//   pressed                       "pressed NAME": the control that took the last mouse press
//   quit
// When the prompt closes: "password HEX"; with the password "abc" the memo is written to the
// memo file of the program directory (ZOLT_HOME) as after a right password.
// When the settings or LAN dialog closes: "closed NAME", the files written as the program does.
#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSocketNotifier>
#include <QTabBar>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

#include "main/MainWindow.h"
#include "main/ProgramWindows.h"
#include "memo/PasswordPrompt.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "widgets/FontSetup.h"
#include "widgets/TextFields.h"

namespace {

void Say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

std::string Hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
  }
  return hex.empty() ? "-" : hex;
}

QWidget* Find(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    if (top->objectName() == name) return top;
    for (QWidget* w : top->findChildren<QWidget*>(name)) {
      if (w->isVisible()) return w;
    }
  }
  return nullptr;
}

QString TextOf(QWidget* w) {
  if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
  if (auto* memo = qobject_cast<QPlainTextEdit*>(w)) return memo->toPlainText();
  if (auto* box = qobject_cast<QComboBox*>(w)) return box->currentText();
  return {};
}

// The named control that a click at the global point would reach (what Qt finds there skips
// a widget transparent for the mouse, as the X server's input shape of the notice does).
QWidget* Named(QWidget* w) {
  for (; w && !w->isWindow(); w = w->parentWidget()) {
    if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_")) return w;
  }
  return nullptr;
}

QWidget* ClickTarget(QPoint point) {
  QWidget* w = Named(QApplication::widgetAt(point));
  return w && w != QApplication::focusWidget() && !w->inherits("QTabWidget") ? w : nullptr;
}

std::string lastPressed = "-";

std::string Covered() {
  QWidget* notice = Find("RefusalNotice");
  if (!notice) return "none";
  const QRect area(notice->mapToGlobal(QPoint(0, 0)), notice->size());
  for (int y = area.top() + 2; y < area.bottom() - 1; y += 3) {
    for (int x = area.left() + 2; x < area.right() - 1; x += 6) {
      if (QWidget* w = ClickTarget({x, y}); w && w != QApplication::focusWidget())
        return "at " + std::to_string(x) + " " + std::to_string(y) + " " +
               w->objectName().toStdString();
    }
  }
  return "none";
}

// Every input-method event as it is sent, on standard error: what the input method did.
class Trace : public QObject {
 protected:
  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::InputMethod) {
      auto* im = static_cast<QInputMethodEvent*>(event);
      std::fprintf(
          stderr, "im %s preedit '%s' commit '%s'\n", receiver->objectName().toUtf8().constData(),
          im->preeditString().toUtf8().constData(), im->commitString().toUtf8().constData());
    } else if (event->type() == QEvent::MouseButtonPress && receiver->isWidgetType()) {
      if (QWidget* named = Named(static_cast<QWidget*>(receiver)))
        lastPressed = named->objectName().toStdString();
    } else if (event->type() == QEvent::FocusIn && receiver->isWidgetType()) {
      std::fprintf(stderr, "focus %s\n", receiver->objectName().toUtf8().constData());
    }
    return false;
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Trace trace;
  app.installEventFilter(&trace);
  zolt::RegisterFontSubstitutions();
  zolt::ProgramWindows windows;
  windows.CreateOtherWindows();
  zolt::MainWindow& form = windows.mainWindow();
  form.destinationBox->setObjectName("destinationBox");
  form.show();
  const std::string memoDir = zolt::ProgramDir();

  QSocketNotifier input(0, QSocketNotifier::Read);
  QObject::connect(&input, &QSocketNotifier::activated, [&] {
    std::string line;
    if (!std::getline(std::cin, line) || line == "quit") {
      QCoreApplication::exit(0);
      return;
    }
    const QString command = QString::fromStdString(line);
    const QString arg = command.section(u' ', 1);
    // A dialog runs its own loop: opened from a timer, so this handler returns first.
    if (command == "settings") {
      QTimer::singleShot(0, &form, [&] {
        Say("opened settings");
        form.onSettingsClicked();
        Say("closed settings");
      });
    } else if (command == "lan") {
      QTimer::singleShot(0, &form, [&] {
        Say("opened lan");
        form.onLanClicked();
        Say("closed lan");
      });
    } else if (command == "prompt") {
      QTimer::singleShot(0, &form, [&] {
        zolt::PasswordPrompt& prompt = windows.passwordPrompt();
        prompt.PreparePrompt(1);
        QTimer::singleShot(0, &prompt, [&prompt] {
          prompt.onMemoClicked();
          Say("opened prompt");
        });
        const std::string password = prompt.RunPrompt();
        if (password == "abc") prompt.CompleteWithRightPassword(memoDir);
        Say("password " + Hex(password));
      });
    } else if (command.startsWith("where ")) {
      QWidget* w = Find(arg);
      if (!w) {
        Say("none");
      } else {
        const QPoint middle = w->mapToGlobal(w->rect().center());
        Say("at " + std::to_string(middle.x()) + " " + std::to_string(middle.y()));
      }
    } else if (command.startsWith("tab ")) {
      QWidget* named = Find(arg.section(u' ', 0, 0));
      QTabBar* bar = qobject_cast<QTabBar*>(named);
      if (auto* tabs = qobject_cast<QTabWidget*>(named)) bar = tabs->tabBar();
      if (!bar) {
        Say("none");
      } else {
        const QRect tab = bar->tabRect(arg.section(u' ', 1, 1).toInt());
        const QPoint middle = bar->mapToGlobal(tab.center());
        Say("at " + std::to_string(middle.x()) + " " + std::to_string(middle.y()));
      }
    } else if (command == "focus") {
      QWidget* w = QApplication::focusWidget();
      Say("focus " + (w ? w->objectName().toStdString() : std::string("-")));
    } else if (command == "tip") {
      Say("tip " + Hex(zolt::RefusalShown().toStdString()));
    } else if (command == "pressed") {
      Say("pressed " + lastPressed);
    } else if (command == "covered") {
      Say(Covered());
    } else if (command.startsWith("text ")) {
      QWidget* w = Find(arg);
      Say("text " + Hex(w ? zolt::SjisFromQString(TextOf(w)) : ""));
    } else {
      Say("unknown " + line);
    }
  });
  Say("ready");
  const int result = app.exec();
  form.shutDown();
  return result;
}
