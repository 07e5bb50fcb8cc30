#include "settings/SettingsDialog.h"

#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QShowEvent>

#include "core/password.h"
#include "platform/HelpEngine.h"
#include "platform/files.h"
#include "platform/sjis.h"
#include "settings/settings_dialog.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FontSetup.h"
#include "widgets/RadioGroup.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

QFont FontOfPixels(const char* face, int pixels) {
  return QFontOf(FontSpec{Sjis(face)}, pixels);
}

// The Shift-JIS lines of a memo; Shift+Enter's line separator ends a line too.
std::vector<std::string> PhrasesOf(const QPlainTextEdit* memo) {
  QString text = memo->toPlainText();
  text.replace(QChar::LineSeparator, QLatin1Char('\n'));
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return PhrasesOfLines(SjisFromQString(text));
}

// The memo's phrases; an unedited memo gives back what it was filled with.
std::vector<std::string> EditedPhrases(const QPlainTextEdit* memo,
                                       const std::vector<std::string>& filled) {
  return memo->document()->isModified() ? PhrasesOf(memo) : filled;
}

void FillMemo(QPlainTextEdit* memo, const std::vector<std::string>& phrases) {
  memo->setPlainText(QStringFromSjis(LinesOfPhrases(phrases)));
  memo->document()->setModified(false);
}

void FillComboBox(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& item : items) box->addItem(QStringFromSjis(item));
}

}  // namespace

SettingsDialog::SettingsDialog(SettingsDialogServices services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      services_(std::move(services)) {
  setupUi(this);
  TellTitleBarButtons(this);
  setFont(FontOfPixels("System", 18));
  SetNote1->tabBar()->setFont(FontOfPixels("ＭＳ ゴシック", 13));
  // The six tabs in one row across the dialog (the old notebook put them in rows of four).
  SetNote1->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  TabSet1->setFont(FontOfPixels("ＭＳ ゴシック", 11));
  Memo_Sv1->setFont(FontOfPixels("ＭＳ ゴシック", 16));
  TabSet1->setShape(QTabBar::RoundedSouth);
  TabSet1->setDrawBase(false);
  TabSet1->setExpanding(false);
  for (const char* tab : {"ヘッダ", "行先", "フッタ", "セーバ"}) TabSet1->addTab(UiText(tab));
  MakePasswordField(*PWEdit1, kMaxLineBytes);  // cut to 8 bytes on OK
  for (QPlainTextEdit* memo : {Memo_Hd1, Memo_Ob1, Memo_Ft1, Memo_Sv1}) MakeSjisField(*memo);
  OKBtn->setDefault(true);

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
  Yes1 = PopupMenu1->addAction(UiText("削除する(&Y)"));
  Yes1->setObjectName(QStringLiteral("Yes1"));
  No1 = PopupMenu1->addAction(UiText("ｷｬﾝｾﾙ(&C)"));
  No1->setObjectName(QStringLiteral("No1"));

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
  connect(HelpBtn, &QPushButton::clicked, this, [this] { HelpBtnClick(); });
  connect(SetNote1, &QTabWidget::currentChanged, this, [this] { SetNote1Change(); });
  connect(TabSet1, &QTabBar::currentChanged, this, [this](int tab) { TabSet1Change(tab); });
  connect(BarFont1, &QPushButton::clicked, this, [this] { BarFont1Click(); });
  connect(ClkFont1, &QPushButton::clicked, this, [this] { ClkFont1Click(); });
  connect(BarColor1, &QPushButton::clicked, this, [this] { BarColor1Click(); });
  connect(ClkColor1, &QPushButton::clicked, this, [this] { ClkColor1Click(); });
  connect(Pattern1, &QCheckBox::toggled, this, [this] { Pattern1Click(); });
  connect(Difault1, &QPushButton::clicked, this, [this] { Difault1Click(); });
  connect(FileDelete1, &QPushButton::clicked, this, [this] { FileDelete1Click(); });
  connect(Yes1, &QAction::triggered, this, [this] { Yes1Click(); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { ShowHelpOfFocus(); });

  FormCreate();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::FormCreate() {
  setFixedSize(SetNote1->x() + HelpBtn->x() + HelpBtn->width() + 32,
               SetNote1->y() + HelpBtn->y() + HelpBtn->height() + 32);
  SetNote1->resize(size());
}

void SettingsDialog::RunSettingsDialog(int16_t& page) {
  // The focus goes back to START also when the save fails (the main window pauses its timer
  // around the dialog).
  struct Restore {
    SettingsDialogServices& services;
    ~Restore() { services.focusStart(); }
  } restore{services_};
  const MainWindowValues before = services_.values();
  FillSettingsDialog(before, page);
  const int result = exec();
  page = int16_t(SetNote1->currentIndex());
  if (result == QDialog::Accepted) ApplySettingsDialog(before);
}

void SettingsDialog::FillSettingsDialog(const MainWindowValues& values, int16_t page) {
  const Settings& s = values.settings;
  DlgDir = values.programDir;
  screenWidth_ = values.screenWidth;

  filledPhrases_ = values.phrases;
  FillMemo(Memo_Hd1, values.phrases.Header);
  FillMemo(Memo_Ob1, values.phrases.Orbek);
  FillMemo(Memo_Ft1, values.phrases.Footer);
  FillMemo(Memo_Sv1, values.phrases.Saver);
  TabSet1->setCurrentIndex(1);
  TabSet1Change(1);

  FontDialog1.Font = s.BarFont;
  FontDialog2.Font = s.ClockFont;
  ColorDialog1.Color = s.BarColor;
  ColorDialog2.Color = s.ClkColor;

  Pattern1->setChecked(s.Pattern);
  SetRadioItemIndex(DrawMode1, s.DrawMode);
  Pattern1Click();
  DlgPatternFile = s.PatternFile;
  SetRadioItemIndex(BarStyle1, s.BarStyle);
  SetRadioItemIndex(ClockMode1, s.DspMode);

  filledPassword_ = s.PWstr;
  PWEdit1->setText(QStringFromSjis(s.PWstr));
  PWEdit1->setModified(false);
  PWReq1->setChecked(s.PWReq);
  PWScr1->setChecked(s.Scramble);

  SetRadioItemIndex(DeleteMode1, s.MemDeleteMode);
  ListMemoFiles();

  SetRadioItemIndex(SaverMode1, s.SaverMode);
  FillComboBox(SaverStrBox1, values.phrases.Saver);
  SaverStrBox1->setCurrentIndex(s.SvStrPtr);
  SttDelay1->setValue(s.StartDelay);

  IconStart1->setChecked(s.IconStart);
  SetRadioItemIndex(Display1, s.Display);
  SetRadioItemIndex(BreakMode1, s.BreakMode);
  Speed1->setValue(s.Speed);
  MMdetect1->setChecked(s.MouseMoveDetect);

  SetNote1->setCurrentIndex(page);
}

void SettingsDialog::ApplySettingsDialog(const MainWindowValues& before) {
  PhraseLists phrases;
  phrases.Header = EditedPhrases(Memo_Hd1, filledPhrases_.Header);
  phrases.Orbek = EditedPhrases(Memo_Ob1, filledPhrases_.Orbek);
  phrases.Footer = EditedPhrases(Memo_Ft1, filledPhrases_.Footer);
  phrases.Saver = EditedPhrases(Memo_Sv1, filledPhrases_.Saver);
  const BoxSelection selection{KeptSelection(before.selection.Header, phrases.Header.size()),
                               KeptSelection(before.selection.Orbek, phrases.Orbek.size()),
                               KeptSelection(before.selection.Footer, phrases.Footer.size())};
  services_.setPhrases(phrases, selection);

  Settings s = before.settings;
  s.BarFont = FontDialog1.Font;
  s.ClockFont = FontDialog2.Font;
  s.BarColor = ColorDialog1.Color;
  s.ClkColor = ColorDialog2.Color;
  s.Pattern = Pattern1->isChecked();
  s.PatternFile = DlgPatternFile;
  s.BarStyle = int16_t(RadioItemIndex(BarStyle1));
  s.DrawMode = int16_t(RadioItemIndex(DrawMode1));
  s.DspMode = int16_t(RadioItemIndex(ClockMode1));
  s.PWstr = CutPassword(PWEdit1->isModified() ? SjisFromQString(PWEdit1->text()) : filledPassword_);
  s.PWReq = PWReq1->isChecked();
  s.Scramble = PWScr1->isChecked();
  s.MemDeleteMode = int16_t(RadioItemIndex(DeleteMode1));
  s.SvStrPtr = int16_t(SaverStrBox1->currentIndex());
  s.StartDelay = int16_t(
      SpinEditValue(SjisFromQString(SttDelay1->cleanText()), kStartDelayMin, kStartDelayMax));
  const int16_t oldSaverMode = before.settings.SaverMode;
  s.SaverMode = int16_t(RadioItemIndex(SaverMode1));
  s.IconStart = IconStart1->isChecked();
  s.Display = int16_t(RadioItemIndex(Display1));
  s.BreakMode = int16_t(RadioItemIndex(BreakMode1));
  s.Speed = int16_t(SpinEditValue(SjisFromQString(Speed1->cleanText()), kSpeedMin, kSpeedMax));
  s.MouseMoveDetect = MMdetect1->isChecked();
  services_.setSettings(s);
  services_.switchIdleHook(oldSaverMode, s.SaverMode);
  services_.saveSettings();
  services_.applyBarLook();
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  OKBtn->setFocus();
}

void SettingsDialog::SetNote1Change() {
  const std::vector<std::string> phrases = PhrasesOf(Memo_Sv1);
  const int32_t selected = KeptSelection(SaverStrBox1->currentIndex(), phrases.size());
  FillComboBox(SaverStrBox1, phrases);
  SaverStrBox1->setCurrentIndex(selected);
}

void SettingsDialog::TabSet1Change(int newTab) {
  QPlainTextEdit* memos[] = {Memo_Hd1, Memo_Ob1, Memo_Ft1, Memo_Sv1};
  for (int i = 0; i < 4; ++i) memos[i]->setVisible(i == newTab);
  if (newTab >= 0 && newTab < 4) memos[newTab]->raise();
}

void SettingsDialog::BarFont1Click() {
  FontDialog1.Execute(this);
}

void SettingsDialog::ClkFont1Click() {
  FontDialog2.Execute(this);
}

void SettingsDialog::BarColor1Click() {
  if (!Pattern1->isChecked()) {
    ColorDialog1.Execute(this);
    return;
  }
  services_.choosePattern(DlgDir, DlgPatternFile);
}

void SettingsDialog::ClkColor1Click() {
  ColorDialog2.Execute(this);
}

void SettingsDialog::Pattern1Click() {
  BarColor1->setText(UiText(Pattern1->isChecked() ? "模様" : "色"));
}

void SettingsDialog::Difault1Click() {
  const BarPageValues d = BarPageDefaults(screenWidth_);
  ColorDialog1.Color = d.BarColor;
  ColorDialog2.Color = d.ClkColor;
  FontDialog1.Font = d.BarFont;
  FontDialog2.Font = d.ClockFont;
  Pattern1->setChecked(d.Pattern);
  Pattern1Click();
  DlgPatternFile = d.PatternFile;
  SetRadioItemIndex(BarStyle1, d.BarStyle);
  SetRadioItemIndex(DrawMode1, d.DrawMode);
  SetRadioItemIndex(ClockMode1, d.DspMode);
}

void SettingsDialog::HelpBtnClick() {
  const int page = SetNote1->currentIndex();
  if (page >= 0 && page < int(std::size(kPageHelp))) ShowHelpContext(kPageHelp[page].button);
}

void SettingsDialog::ShowHelpOfFocus() {
  const int page = SetNote1->currentIndex();
  if (focusWidget() == SetNote1->tabBar() || page < 0 || page >= int(std::size(kPageHelp))) {
    ShowHelpContext(kNotebookHelp);
  } else {
    ShowHelpContext(kPageHelp[page].page);
  }
}

void SettingsDialog::ListMemoFiles() {
  MemListBox1->clear();
  for (const std::string& name : ListFiles(DlgDir, "*.mem")) {
    auto* item = new QListWidgetItem(QStringFromSjis(name), MemListBox1);
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
  }
}

void SettingsDialog::FileDelete1Click() {
  if (MemListBox1->selectedItems().isEmpty()) return;
  const QRect frame = frameGeometry();
  PopupMenu1->popup(QPoint(frame.left() + FileDelete1->x() + FileDelete1->width() + 10,
                           frame.top() + FileDelete1->y() + 60));
}

void SettingsDialog::Yes1Click() {
  for (int i = 0; i < MemListBox1->count(); ++i) {
    const QListWidgetItem* item = MemListBox1->item(i);
    if (item->isSelected())
      DeleteFileAt(DlgDir + item->data(Qt::UserRole).toByteArray().toStdString());
  }
  ListMemoFiles();
}

}  // namespace zolt
