// Shows the away bar with absence parameters and a look from the command line, and exits
// when the bar closes. Used by the desktop tests and the CPU benchmark.
//
//   BarShow [--pwreq] [--password TEXT] [--header TEXT] [--dest TEXT] [--footer TEXT]
//           [--speed N] [--memo-dir DIR] [--dspmode] [--return HH:MM] [--saver]
//           [--pattern FILE] [--drawmode N] [--no-mouse-move] [--lcd] [--sunken]
//           [--operate FILE HANDLE] [--seconds N] [--tick-stats]
//
// Texts are UTF-8 on the command line. --seconds ends the run after N seconds; with
// --tick-stats the tick intervals are printed at the end: "ticks N min M median M p99 M
// max M" in milliseconds. "shown 0x<window id>" is printed before the bar is shown, "closed"
// when it closes.
#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bar/BarWindow.h"
#include "bar/tick_stats.h"
#include "core/absence_params.h"
#include "core/bar_look.h"
#include "main/ProgramWindows.h"
#include "memo/PasswordPrompt.h"
#include "platform/sjis.h"
#include "widgets/FontSetup.h"
#include "widgets/MessageBoxQt.h"

namespace {

zolt::TickStats tickStatistics;
QElapsedTimer clockSinceStart;

void PrintTickStats() {
  std::printf("%s\n", tickStatistics.Line().c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  zolt::RegisterFontSubstitutions();
  zolt::InstallMessageBoxPresenter();

  zolt::AbsenceParams params;
  params.HeaderText = zolt::Sjis("私は");
  params.DestText = zolt::Sjis("食堂");
  params.FooterText = zolt::Sjis("にいます");
  params.Speed = 9;
  params.MemoDir = "./";
  zolt::BarLook look;
  look.BarFont = zolt::FontSpec{"", 28, 16711935, true, false};
  look.ClockFont = zolt::FontSpec{"", 27, 16776960, true, false};
  look.BarPanelColor = zolt::kButtonFaceSetting;
  look.ClockPanelColor = zolt::PackRgb(0, 0, 128);
  int seconds = 0;
  bool tickStats = false;

  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto next = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", arg.c_str());
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--pwreq") {
      params.PWReq = true;
    } else if (arg == "--password") {
      params.PWstr = zolt::Sjis(next());
    } else if (arg == "--header") {
      params.HeaderText = zolt::Sjis(next());
    } else if (arg == "--dest") {
      params.DestText = zolt::Sjis(next());
    } else if (arg == "--footer") {
      params.FooterText = zolt::Sjis(next());
    } else if (arg == "--speed") {
      params.Speed = int16_t(std::atoi(next().c_str()));
    } else if (arg == "--memo-dir") {
      params.MemoDir = next();
      if (params.MemoDir.empty() || params.MemoDir.back() != '/') params.MemoDir += '/';
    } else if (arg == "--dspmode") {
      params.DspMode = 1;
    } else if (arg == "--return") {
      const std::string t = next();
      params.ReturnHour = int16_t(std::atoi(t.c_str()));
      const auto colon = t.find(':');
      params.ReturnMinute =
          int16_t(colon == std::string::npos ? 0 : std::atoi(t.c_str() + colon + 1));
    } else if (arg == "--saver") {
      params.SaverFlag = true;
    } else if (arg == "--pattern") {
      params.Pattern = true;
      params.PatternFile = next();
    } else if (arg == "--drawmode") {
      params.DrawMode = int16_t(std::atoi(next().c_str()));
    } else if (arg == "--no-mouse-move") {
      params.MouseMoveDetect = false;
    } else if (arg == "--lcd") {
      look.WindowColor = 0xFFFFFF;
    } else if (arg == "--sunken") {
      look.Sunken = true;
    } else if (arg == "--operate") {
      params.Operate = true;
      params.FollowMeFile = next();
      params.HandleName = zolt::Sjis(next());
    } else if (arg == "--seconds") {
      seconds = std::atoi(next().c_str());
    } else if (arg == "--tick-stats") {
      tickStats = true;
    } else {
      std::fprintf(stderr, "unknown option %s\n", arg.c_str());
      return 2;
    }
  }

  zolt::PasswordPrompt passwordDialog;
  zolt::BarWindow form(zolt::PasswordPromptOf(passwordDialog));
  form.ApplyLook(look);
  clockSinceStart.start();
  if (tickStats) {
    form.SetTickObserver([] { tickStatistics.Tick(clockSinceStart.nsecsElapsed()); });
  }
  if (seconds > 0) {
    QTimer::singleShot(seconds * 1000, [&] {
      if (tickStats) PrintTickStats();
      std::printf("timeout\n");
      std::fflush(stdout);
      std::_Exit(0);
    });
  }
  std::printf("shown 0x%llx\n", static_cast<unsigned long long>(form.winId()));
  std::fflush(stdout);
  form.ShowModal(params);
  if (tickStats) PrintTickStats();
  std::printf("closed\n");
  std::fflush(stdout);
  return 0;
}
