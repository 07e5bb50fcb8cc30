// Program entry: one instance per user and display, the windows in their order, the message
// loop; the end of the session saves and signs off.
#include <QSessionManager>
#include <QTimer>

#include "main/CommandLine.h"
#include "main/HandlerGuard.h"
#include "main/ProgramWindows.h"
#include "main/ZoltApplication.h"
#include "platform/FontConfigWarmUp.h"
#include "platform/QtTranslations.h"
#include "platform/SingleInstance.h"
#include "platform/TerminationSignals.h"
#include "platform/message_box.h"
#include "platform/sjis.h"
#include "platform/x11_on_wayland.h"
#include "widgets/FontSetup.h"
#include "widgets/MessageBoxQt.h"
#include "widgets/ModalDialogs.h"

int main(int argc, char** argv) {
  zolt::AnswerInfoOptions(argc, argv);
  zolt::ChooseX11OnWayland(argc, argv);
  zolt::FontConfigWarmUp fontConfigWarmUp;
  zolt::ZoltApplication app(argc, argv);
  fontConfigWarmUp.Wait();
  zolt::RejectUnknownArguments();

  zolt::SingleInstance singleInstance;
  switch (singleInstance.HandOverToRunningInstance()) {
    case zolt::SingleInstance::HandOver::HandedOver:
      return 0;
    case zolt::SingleInstance::HandOver::NoAnswer:
      // The program already runs but does not answer: a second main window is no way out.
      zolt::InstallMessageBoxPresenter();
      zolt::ShowMessage(zolt::Sjis("ZOLT は既に起動していますが、応答しません。"));
      return 1;
    case zolt::SingleInstance::HandOver::RunHere:
      break;
  }

  // The application title "ＺＯＬＴ" is the caption of the message boxes (MessageBoxCaption).
  // It is not made the display name: Qt would append it to every window's caption.
  zolt::RegisterFontSubstitutions();
  const auto qtTranslations = zolt::InstallQtTranslations();
  zolt::InstallMessageBoxPresenter();

  // The main window comes first and is painted before the others are made, so that it
  // appears without waiting.
  zolt::ProgramWindows windows;
  zolt::MainWindow* form = &windows.mainWindow();
  zolt::InstallModalDialogRules(*form);
  auto createTheOtherWindows = [&windows] { windows.CreateOtherWindows(); };
  QObject::connect(form, &zolt::MainWindow::FirstPainted, form, createTheOtherWindows,
                   Qt::QueuedConnection);
  // Also when the main window is never exposed (started hidden by the window manager).
  QTimer::singleShot(1000, form, createTheOtherWindows);

  QObject::connect(&singleInstance, &zolt::SingleInstance::ShowRequested, form,
                   [form] { form->ShowFromOtherStart(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, form,
                   zolt::GuardedUnattended([form] { form->QueryEndSession(); }));
  zolt::TerminationSignals terminationSignals;
  QObject::connect(&terminationSignals, &zolt::TerminationSignals::Received, form, [form] {
    // Closing runs the program end: "退席", the hook and the screen saver, the settings.
    form->CloseWithoutUser();
    QCoreApplication::exit(0);  // every loop, the bar's own too; quit() would ask the bar to close
  });

  form->show();
  const int result = app.exec();
  form->shutDown();
  return result;
}
