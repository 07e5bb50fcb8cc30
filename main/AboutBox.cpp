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

QLabel* PlainLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);
  return label;
}

}  // namespace

AboutBox::AboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
  setWindowTitle(UiText("=ZOLT= バージョン情報"));
  TellTitleBarButtons(this);
  setFixedSize(300, 176);

  ProgramIcon = new QLabel(this);
  ProgramIcon->setPixmap(LogoPixmap(48));
  ProgramIcon->setGeometry(20, 20, 48, 48);

  const QFont productFont = QFontOf(FontSpec{"Arial", 0, 0, true, true}, 22);
  ProductName = PlainLabel(QStringLiteral("=ZOLT="), this);
  ProductName->setFont(productFont);
  ProductName->setGeometry(88, 16, 200, 30);

  Version = PlainLabel(QStringLiteral("Version 1.04"), this);
  Version->setGeometry(88, 50, 200, 20);
  Copyright = PlainLabel(UiText("席をはずすときのお知らせと在席表示"), this);
  Copyright->setGeometry(20, 84, 270, 20);
  Comments = PlainLabel(UiText("Linux / X11 版"), this);
  Comments->setGeometry(20, 106, 270, 20);

  OKButton = new QPushButton(QStringLiteral("OK"), this);
  OKButton->setGeometry(110, 136, 80, 30);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

AboutBox::~AboutBox() {}

void AboutBox::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  raise();
  activateWindow();
}

}  // namespace zolt
