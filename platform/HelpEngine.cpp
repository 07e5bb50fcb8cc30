#include "platform/HelpEngine.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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

bool OpenPage(const QString& page) {
  const QString path = HelpDirectory() + page;
  const QUrl url = QUrl::fromLocalFile(path);
  bool opened = false;
  if (QFileInfo::exists(path)) {
    opened = Opener() ? Opener()(url) : QDesktopServices::openUrl(url);
  }
  if (!opened) {
    static const std::string format = Sjis("ヘルプ %s を開けません");
    ShowMessage(MessageNaming(format, SjisFromQString(QDir::toNativeSeparators(path))));
  }
  return opened;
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
