#include "main/CommandLine.h"

#include <QApplication>
#include <QCommandLineParser>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zolt {
namespace {

void SetUp(QCommandLineParser& parser) {
  QCoreApplication::setApplicationName(QStringLiteral("zolt"));
  QCoreApplication::setApplicationVersion(QStringLiteral(ZOLT_VERSION));
  // "-platform" is one option, not -p -l -a ... (which would hold -v or -h).
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(
      QStringLiteral("ZOLT: 席をはずしている間、行き先と戻り時刻を画面に表示し、"
                     "LAN で在席状況を共有します。"));
  parser.addHelpOption();
  parser.addVersionOption();
}

bool AsksForInfo(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  QCommandLineParser parser;
  SetUp(parser);
  parser.parse(arguments);  // Qt's own options are unknown here; they do not matter yet
  return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
         parser.isSet(QStringLiteral("version"));
}

}  // namespace

void AnswerInfoOptions(int argc, char** argv) {
  if (!AsksForInfo(argc, argv)) return;
  // The application object takes (and --help-all lists) Qt's own options; on the minimal
  // platform it needs no display. It changes its copy of the arguments, not the program's.
  const QByteArray savedPlatform = qgetenv("QT_QPA_PLATFORM");
  const bool hadPlatform = qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
  qputenv("QT_QPA_PLATFORM", "minimal");
  {
    int count = argc;
    std::vector<char*> arguments(argv, argv + argc + 1);
    QApplication app(count, arguments.data());
    QCommandLineParser parser;
    SetUp(parser);
    parser.process(app);  // prints the text and ends the program
  }
  // Only when a Qt option took "--version" as its value: the program starts as usual.
  if (hadPlatform) {
    qputenv("QT_QPA_PLATFORM", savedPlatform);
  } else {
    qunsetenv("QT_QPA_PLATFORM");
  }
}

void RejectUnknownArguments() {
  QCommandLineParser parser;
  SetUp(parser);
  parser.process(QCoreApplication::arguments());  // an unknown option ends the program
  if (!parser.positionalArguments().isEmpty()) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 qPrintable(QStringLiteral("Unexpected argument '%1'.")
                                .arg(parser.positionalArguments().constFirst())));
    std::exit(1);
  }
}

}  // namespace zolt
