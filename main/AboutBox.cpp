/*
 * Shows a small fixed-size dialog with the logo, product name, version and platform. The
 * constructor builds it all at fixed positions, and showEvent centres it and brings it to the
 * front. OK closes it through accept.
 */
#include "main/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "main/Pictures.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FontSetup.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// QLabel guesses by default whether a text is rich text; plain format shows it exactly as given.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

// CustomizeWindowHint switches off the default title bar set, leaving the title and the close
// button named here.
AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(UiText("=ZOLT= バージョン情報"));
  TellTitleBarButtons(this);
  setFixedSize(300, 176);

  logoPicture = new QLabel(this);
  logoPicture->setPixmap(LogoPixmap(48));
  logoPicture->setGeometry(20, 20, 48, 48);

  const QFont productFont = QFontOf(FontSpec{"Arial", 0, 0, true, true}, 22);
  productNameLabel = PlainLabel(QStringLiteral("=ZOLT="), this);
  productNameLabel->setFont(productFont);
  productNameLabel->setGeometry(88, 16, 200, 30);

  versionLabel = PlainLabel(QStringLiteral("Version 1.04"), this);
  versionLabel->setGeometry(88, 50, 200, 20);
  descriptionLabel = PlainLabel(UiText("席をはずすときのお知らせと在席表示"), this);
  descriptionLabel->setGeometry(20, 84, 270, 20);
  platformLabel = PlainLabel(UiText("Linux / X11 版"), this);
  platformLabel->setGeometry(20, 106, 270, 20);

  okButton = new QPushButton(QStringLiteral("OK"), this);
  // Centred by hand: 110 + 80 + 110 makes the width of 300, so a new width needs a new position.
  okButton->setGeometry(110, 136, 80, 30);
  okButton->setDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() {}

// The base class handles the event first; the placing is repeated on each show event.
void AboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  raise();
  activateWindow();
}

}  // namespace zolt
