#include "platform/HelpEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <array>

#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/sjis.h"

namespace zolt {
namespace {

std::function<bool(const QUrl&)>& Opener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// Every context number a dialog of the program opens.
constexpr std::array<int, 16> kContexts = {100,  104,  1000, 4000, 6000, 9000, 13000, 14000,
                                           8001, 8002, 8003, 8004, 8005, 8006, 8007,  8008};

void ShowNamingPath(const char* format, const QString& path) {
  ShowMessage(MessageNaming(Sjis(format), SjisFromQString(QDir::toNativeSeparators(path))));
}

// What the page on using help promises when the browser does not come up: the page's file, to
// be opened by hand.
void ShowBrowserFailed(const QString& path) {
  ShowNamingPath(
      "ブラウザでヘルプを開けませんでした。\r次のファイルを直接ブラウザで開いてください:\r%s",
      path);
}

// A launcher that fails does so at once; one still running after this long has handed the
// page over (xdg-open may wait for the browser it started), and what it does later is not a
// failure to open help.
constexpr qint64 kLaunchFailureWindowMs = 15000;

// Hands the page to the desktop's browser through xdg-open, whose exit status says whether
// it could; QDesktopServices only says whether xdg-open started.
void OpenInBrowser(const QString& path) {
  // Not owned: deleted when it ends, and left running at program end (with the browser).
  auto* launcher = new QProcess;
  launcher->setProgram(QStringLiteral("xdg-open"));
  launcher->setArguments({path});
  launcher->setStandardOutputFile(QProcess::nullDevice());
  launcher->setStandardErrorFile(QProcess::nullDevice());
  QElapsedTimer running;
  running.start();
  QObject::connect(launcher, &QProcess::errorOccurred, [launcher, path](QProcess::ProcessError e) {
    if (e != QProcess::FailedToStart) return;  // the others end in finished()
    launcher->deleteLater();
    ShowBrowserFailed(path);
  });
  QObject::connect(launcher, &QProcess::finished,
                   [launcher, path, running](int code, QProcess::ExitStatus status) {
                     launcher->deleteLater();
                     const bool failed = status != QProcess::NormalExit || code != 0;
                     if (failed && running.elapsed() < kLaunchFailureWindowMs) {
                       ShowBrowserFailed(path);
                     }
                   });
  launcher->start();
}

bool OpenPage(const QString& page) {
  const QString path = HelpDirectory() + page;
  if (!QFileInfo::exists(path)) {
    ShowNamingPath("ヘルプのページが見つかりません:\r%s", path);
    return false;
  }
  if (Opener()) {
    if (!Opener()(QUrl::fromLocalFile(path))) {
      ShowBrowserFailed(path);
      return false;
    }
    return true;
  }
  OpenInBrowser(path);
  return true;
}

}  // namespace

QString HelpDirectory() {
  QString dir = qEnvironmentVariable("ZOLT_HELP_DIR");
  if (dir.isEmpty())
    dir = QString::fromStdString(NativePath(ProgramDataDir())) + QStringLiteral("help");
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir;
}

QString HelpContentsPage() {
  return QStringLiteral("contents.html");
}
QString HelpKeywordIndexPage() {
  return QStringLiteral("keywords.html");
}
QString HelpOnHelpPage() {
  return QStringLiteral("usinghelp.html");
}

QString HelpContextPage(int context) {
  for (int known : kContexts) {
    if (known == context) return QStringLiteral("topic%1.html").arg(context);
  }
  return HelpContentsPage();
}

bool ShowHelpContents() {
  return OpenPage(HelpContentsPage());
}
bool ShowHelpKeywordIndex() {
  return OpenPage(HelpKeywordIndexPage());
}
bool ShowHelpOnHelp() {
  return OpenPage(HelpOnHelpPage());
}
bool ShowHelpContext(int context) {
  return OpenPage(HelpContextPage(context));
}

void SetHelpOpenerForTest(std::function<bool(const QUrl&)> opener) {
  Opener() = std::move(opener);
}

}  // namespace zolt
