// Program entry: one instance per user and display, the application title, the windows in
// their order, the message loop; the end of the session saves and signs off.
#include <QSessionManager>
#include <QTimer>
#include <memory>

#include "bar/Picload.h"
#include "bar/movebar.h"
#include "main/Aboutzol.h"
#include "main/HandlerGuard.h"
#include "main/Orbek.h"
#include "main/Reiseki.h"
#include "main/ZoltApplication.h"
#include "memo/Memdsp.h"
#include "memo/Pw.h"
#include "platform/FontSetup.h"
#include "platform/MessageBoxQt.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"

int main(int argc, char** argv) {
  zolt::ZoltApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("zolt"));

  zolt::SingleInstance singleInstance;
  if (singleInstance.HandOverToRunningInstance()) return 0;

  QGuiApplication::setApplicationDisplayName(zolt::MessageBoxCaption());
  zolt::RegisterFontSubstitutions();
  zolt::InstallMessageBoxPresenter();

  // Created in this order and alive until the program ends; the settings dialog, the LAN
  // settings dialog and the board are not part of the program yet. The main window comes
  // first and is painted before the others are made, so that it appears without waiting.
  auto mainWindow = std::make_unique<zolt::TForm1>();
  std::unique_ptr<zolt::TForm2> bar;
  std::unique_ptr<zolt::TPasswordDlg> password;
  std::unique_ptr<zolt::TBtnBottomDlg> memoViewer;
  std::unique_ptr<zolt::TAboutBox> about;
  std::unique_ptr<zolt::TBtnRightDlg> patternChooser;
  std::unique_ptr<zolt::TBtnBottomDlg1> returnTime;
  auto createTheOtherWindows = [&] {
    if (bar) return;
    bar = std::make_unique<zolt::TForm2>();
    password = std::make_unique<zolt::TPasswordDlg>();
    memoViewer = std::make_unique<zolt::TBtnBottomDlg>();
    about = std::make_unique<zolt::TAboutBox>();
    patternChooser = std::make_unique<zolt::TBtnRightDlg>();
    returnTime = std::make_unique<zolt::TBtnBottomDlg1>();
  };
  QObject::connect(mainWindow.get(), &zolt::TForm1::FirstPainted, mainWindow.get(),
                   createTheOtherWindows, Qt::QueuedConnection);
  // Also when the main window is never exposed (started hidden by the window manager).
  QTimer::singleShot(1000, mainWindow.get(), createTheOtherWindows);

  zolt::TForm1* form = mainWindow.get();
  QObject::connect(&singleInstance, &zolt::SingleInstance::ShowRequested, form,
                   [form] { form->ShowFromOtherStart(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, form,
                   zolt::Guarded([form] { form->QueryEndSession(); }));
  zolt::TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &zolt::TerminationSignals::Received, form, [form] {
    // Closing runs the program end: "退席", the hook and the screen saver, the settings.
    form->close();
    QCoreApplication::exit(0);  // every loop, the bar's own too; quit() would ask the bar to close
  });

  form->show();
  const int result = app.exec();
  form->FormDestroy();
  returnTime.reset();
  patternChooser.reset();
  about.reset();
  memoViewer.reset();
  password.reset();
  bar.reset();
  mainWindow.reset();
  return result;
}
