// A bare Qt window of the main window's size: the yardstick of the startup benchmark. With
// ZOLT_STARTUP_PROBE set it prints the time of its first paint and ends half a second later.
// With ZOLT_BARE_JAPANESE_TEXT set it also draws one line of Japanese text, which shows what
// loading the fonts alone costs; set to "2", it draws the line a second time in the Mincho
// face (bold, as the settings' default bar font is), which shows what a second Japanese face
// costs.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <ctime>

namespace {

class BareWindow : public QWidget {
 protected:
  void paintEvent(QPaintEvent*) override {
    if (qEnvironmentVariableIsSet("ZOLT_BARE_JAPANESE_TEXT")) {
      QPainter painter(this);
      const QString line = QString::fromUtf8("私は食堂にいます");
      painter.drawText(rect(), Qt::AlignCenter, line);
      if (qgetenv("ZOLT_BARE_JAPANESE_TEXT") == "2") {
        QFont mincho(QStringLiteral("IPAMincho"));
        mincho.setBold(true);
        painter.setFont(mincho);
        painter.drawText(rect().adjusted(0, 0, 0, -60), Qt::AlignCenter, line);
      }
    }
    if (painted_) return;
    painted_ = true;
    if (!qEnvironmentVariableIsSet("ZOLT_STARTUP_PROBE")) return;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::printf("first-paint %lld.%09ld\n", static_cast<long long>(now.tv_sec), now.tv_nsec);
    std::fflush(stdout);
    QTimer::singleShot(500, qApp, &QCoreApplication::quit);
  }

 private:
  bool painted_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  BareWindow window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.setFixedSize(424, 166);
  window.show();
  return app.exec();
}
