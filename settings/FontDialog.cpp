#include "settings/FontDialog.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

#include "platform/sjis.h"
#include "settings/CommonDialogs.h"
#include "widgets/ColorsQt.h"
#include "widgets/FontSetup.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// Japanese and Latin, as the platform's sample showed them.
constexpr const char* kSampleText = "Aaあぁアァ亜宇";
// The dialog and its sample at their design size; a large font grows both.
constexpr QSize kDialogSize(436, 262);
constexpr QRect kSampleBoxPlace(186, 176, 242, 78);
constexpr QRect kSamplePlace(6, 20, 230, 52);

// A face name the settings can store: one CP932 holds.
bool Storable(const QString& name) {
  // Tested by a round trip: a character without a CP932 code turns into "?" and the name comes
  // back different.
  return QStringFromSjis(SjisFromQString(name)) == name;
}

// The face a font is drawn with, as the list names it (Japanese names under a Japanese
// locale: fontconfig gives the name of the locale's language).
std::string ListedFaceOf(const QFont& font) {
  // QFontInfo reports the font matched on this system, which may differ from the family the QFont
  // asked for.
  return ListedFaceName(SjisFromQString(QFontInfo(font).family()));
}

std::vector<std::string> InstalledFaces() {
  std::vector<std::string> families;
  for (const QString& family : QFontDatabase::families()) {
    if (Storable(family) && !QFontDatabase::isPrivateFamily(family))
      families.push_back(SjisFromQString(family));
  }
  return ListedFaces(families);
}

// Pairs each substituted face with the face it is really drawn with. The size 12 serves only to
// build a font; nothing but the family is taken from it.
std::vector<FaceStandIn> StandIns() {
  std::vector<FaceStandIn> standIns;
  for (const QString& face : SubstitutedFaces()) {
    // "System" names the desktop's font, whatever face that is: no face stands for it.
    if (face == QLatin1String("System")) continue;
    const std::string stored = SjisFromQString(face);
    standIns.push_back({stored, ListedFaceOf(QFontOf(FontSpec{stored, 12}))});
  }
  return standIns;
}

void ShowSwatch(QPushButton* button, int32_t color) {
  QPixmap swatch(120, 12);
  swatch.fill(ColorFromSetting(color));
  button->setIcon(QIcon(swatch));
  // Without this the button would scale the swatch down to the style's usual icon size.
  button->setIconSize(swatch.size());
}

// The buddy takes the focus when the mnemonic in the text is pressed, Alt+F for "(&F)". The parent
// owns the label.
QLabel* Caption(const char* text, QWidget* buddy, const QRect& geometry, QWidget* parent) {
  auto* label = new QLabel(UiText(text), parent);
  label->setBuddy(buddy);
  label->setGeometry(geometry);
  return label;
}

// Selects the row without touching the edit the user is typing in.
void SelectRow(QListWidget* list, int row) {
  // Unblocked, currentTextChanged would copy the row's full text into the edit, over what is half
  // typed. Row -1 leaves no current row, and then there is no item to scroll to.
  const QSignalBlocker quiet(list);
  list->setCurrentRow(row);
  if (row >= 0) list->scrollToItem(list->item(row), QAbstractItemView::PositionAtTop);
}

}  // namespace

FontChooser::FontChooser(const FontSpec& font, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      stored_(font),
      color_(font.color),
      standIns_(StandIns()) {
  setObjectName(QStringLiteral("FontDialog"));
  setWindowTitle(UiText("フォント"));
  TellTitleBarButtons(this);
  setFixedSize(kDialogSize);

  FaceEdit = new QLineEdit(this);
  FaceEdit->setObjectName(QStringLiteral("FaceEdit"));
  FaceEdit->setGeometry(8, 26, 170, 24);
  FaceList = new QListWidget(this);
  FaceList->setObjectName(QStringLiteral("FaceList"));
  FaceList->setGeometry(8, 50, 170, 120);
  Caption("フォント名(&F):", FaceEdit, QRect(8, 6, 170, 20), this);
  for (const std::string& face : InstalledFaces()) FaceList->addItem(QStringFromSjis(face));

  StyleEdit = new QLineEdit(this);
  StyleEdit->setObjectName(QStringLiteral("StyleEdit"));
  StyleEdit->setReadOnly(true);
  StyleEdit->setFocusPolicy(Qt::NoFocus);
  StyleEdit->setGeometry(186, 26, 104, 24);
  StyleList = new QListWidget(this);
  StyleList->setObjectName(QStringLiteral("StyleList"));
  StyleList->setGeometry(186, 50, 104, 120);
  Caption("スタイル(&Y):", StyleList, QRect(186, 6, 104, 20), this);
  for (const char* style : kFontStyleNames) StyleList->addItem(UiText(style));

  SizeEdit = new QLineEdit(this);
  SizeEdit->setObjectName(QStringLiteral("SizeEdit"));
  SizeEdit->setValidator(new QIntValidator(kFontSizeMin, kFontSizeMax, SizeEdit));
  SizeEdit->setGeometry(298, 26, 48, 24);
  SizeList = new QListWidget(this);
  SizeList->setObjectName(QStringLiteral("SizeList"));
  SizeList->setGeometry(298, 50, 48, 120);
  Caption("サイズ(&S):", SizeEdit, QRect(298, 6, 60, 20), this);
  for (int size : kFontSizes) SizeList->addItem(QString::number(size));

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setObjectName(QStringLiteral("okButton"));
  okButton->setGeometry(352, 26, 78, 28);
  okButton->setDefault(true);
  cancelButton = new QPushButton(UiText("キャンセル"), this);
  cancelButton->setObjectName(QStringLiteral("cancelButton"));
  cancelButton->setGeometry(352, 62, 78, 28);

  colorButton = new QPushButton(this);
  colorButton->setObjectName(QStringLiteral("colorButton"));
  colorButton->setAutoDefault(false);
  colorButton->setGeometry(8, 200, 170, 26);
  Caption("色(&C):", colorButton, QRect(8, 180, 170, 20), this);
  ShowSwatch(colorButton, color_);

  sampleBox_ = new QGroupBox(UiText("サンプル"), this);
  sampleBox_->setGeometry(kSampleBoxPlace);
  Sample = new QLabel(UiText(kSampleText), sampleBox_);
  Sample->setObjectName(QStringLiteral("Sample"));
  Sample->setTextFormat(Qt::PlainText);
  Sample->setAlignment(Qt::AlignCenter);
  Sample->setGeometry(kSamplePlace);
  Sample->setAutoFillBackground(true);

  // Opens at the font in use: a stored face that is not installed selects the face that
  // stands in for it, with the stored style and size.
  opened_ = FontShown{ListedFaceOf(QFontOf(font)), FontStyleIndex(font.bold, font.italic),
                      font.size > 0 ? font.size : 1};
  const QString face = QStringFromSjis(opened_.face);
  const QList<QListWidgetItem*> faceItems = FaceList->findItems(face, Qt::MatchFixedString);
  SelectRow(FaceList, faceItems.isEmpty() ? -1 : FaceList->row(faceItems.first()));
  FaceEdit->setText(faceItems.isEmpty() ? face : faceItems.first()->text());
  SelectRow(StyleList, opened_.style);
  StyleEdit->setText(StyleList->currentItem()->text());
  SizeEdit->setText(QString::number(opened_.size));
  SizeEdited(SizeEdit->text());

  connect(FaceEdit, &QLineEdit::textEdited, this, &FontChooser::FaceEdited);
  connect(FaceList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    FaceEdit->setText(text);
    ShowSample();
  });
  connect(StyleList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    StyleEdit->setText(text);
    ShowSample();
  });
  connect(SizeEdit, &QLineEdit::textEdited, this, &FontChooser::SizeEdited);
  connect(SizeList, &QListWidget::currentTextChanged, this, [this](const QString& text) {
    SizeEdit->setText(text);
    ShowSample();
  });
  connect(colorButton, &QPushButton::clicked, this, [this] {
    ColorDialog colour{color_};
    if (!colour.Execute(this)) return;
    color_ = colour.Color;
    ShowSwatch(colorButton, color_);
    ShowSample();
  });
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

  ShowSample();
  FaceEdit->setFocus();
  FaceEdit->selectAll();
}

FontShown FontChooser::Shown() const {
  FontShown shown = opened_;
  // A face typed but not listed names no font: the face selected in the list counts.
  const QListWidgetItem* face = FaceList->currentItem();
  if (face) shown.face = SjisFromQString(face->text());
  shown.style = StyleList->currentRow();
  if (const std::optional<int> size = FontSizeOfText(SjisFromQString(SizeEdit->text())))
    shown.size = *size;
  return shown;
}

FontSpec FontChooser::ChosenFont() const {
  return zolt::ChosenFont(stored_, opened_, Shown(), color_, standIns_);
}

void FontChooser::FaceEdited(const QString& text) {
  // The list follows what is typed: the first face that starts with it.
  const QList<QListWidgetItem*> found = FaceList->findItems(text, Qt::MatchStartsWith);
  if (!text.isEmpty() && !found.isEmpty()) SelectRow(FaceList, FaceList->row(found.first()));
  ShowSample();
}

void FontChooser::SizeEdited(const QString& text) {
  const QList<QListWidgetItem*> found = SizeList->findItems(text, Qt::MatchExactly);
  SelectRow(SizeList, found.isEmpty() ? -1 : SizeList->row(found.first()));
  ShowSample();
}

void FontChooser::ShowSample() {
  const FontShown shown = Shown();
  // Drawn as the bar draws the font: a style the face does not have is made by the font
  // engine (emboldened, slanted).
  FontSpec font{shown.face, int16_t(shown.size), color_, BoldOfStyle(shown.style),
                ItalicOfStyle(shown.style)};
  Sample->setFont(QFontOf(font));
  QPalette palette = Sample->palette();
  palette.setColor(QPalette::WindowText, ColorFromSetting(color_));
  Sample->setPalette(palette);
  FitSample();
}

void FontChooser::FitSample() {
  // Whole, however large the font: the box and the dialog grow to the right and down (a
  // slanted last glyph runs past its advance, hence the allowance), within the screen.
  const QFontMetrics metrics(Sample->font());
  QSize need =
      (Sample->sizeHint() + QSize(metrics.height() / 4, 0)).expandedTo(kSamplePlace.size());
  QSize grown(kDialogSize.width() + need.width() - kSamplePlace.width(),
              kDialogSize.height() + need.height() - kSamplePlace.height());
  if (const QScreen* shown = screen()) {
    const QSize most = shown->availableGeometry().size() - (frameGeometry().size() - size());
    grown = grown.boundedTo(most).expandedTo(kDialogSize);
    need = QSize(kSamplePlace.width() + grown.width() - kDialogSize.width(),
                 kSamplePlace.height() + grown.height() - kDialogSize.height());
  }
  Sample->resize(need);
  sampleBox_->resize(kSampleBoxPlace.size() + need - kSamplePlace.size());
  if (grown == size()) return;
  setFixedSize(grown);
  // A dialog grown past the screen's edge comes back onto it.
  if (!isVisible() || !screen()) return;
  const QRect area = screen()->availableGeometry();
  QRect frame = frameGeometry();
  if (frame.right() > area.right()) frame.moveRight(area.right());
  if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
  move(std::max(frame.left(), area.left()), std::max(frame.top(), area.top()));
}

bool FontDialog::Execute(QWidget* parent) {
  FontChooser form(Font, parent);
  if (form.exec() != QDialog::Accepted) return false;
  Font = form.ChosenFont();
  return true;
}

}  // namespace zolt
