/*
 * Moves the main window's phrases and settings into the widgets and, with OK, back out through the
 * callbacks in services_. RunSettingsDialog takes a snapshot, FillSettingsDialog spreads it over
 * the pages, and ApplySettingsDialog builds the new values from the same snapshot, so a fill has
 * to come before an apply. Fonts, colours and the pattern file wait in the four small dialog
 * objects and DlgPatternFile until OK. Deleting memo files is the exception: it acts on the disk
 * at once, and Cancel does not undo it.
 */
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
  pages->tabBar()->setFont(FontOfPixels("ＭＳ ゴシック", 13));
  // The six tabs in one row across the dialog (the old notebook put them in rows of four).
  pages->tabBar()->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 6px; }"));
  phraseListTabs->setFont(FontOfPixels("ＭＳ ゴシック", 11));
  saverPhrasesText->setFont(FontOfPixels("ＭＳ ゴシック", 16));
  phraseListTabs->setShape(QTabBar::RoundedSouth);
  phraseListTabs->setDrawBase(false);
  phraseListTabs->setExpanding(false);
  // The order is that of the memos in onPhraseListTabChanged, which uses the tab's index for the
  // memo: 0 shows the header phrases, 1 the destinations.
  for (const char* tab : {"ヘッダ", "行先", "フッタ", "セーバ"})
    phraseListTabs->addTab(UiText(tab));
  MakePasswordField(*passwordField, kMaxLineBytes);  // cut to 8 bytes on OK
  for (QPlainTextEdit* memo :
       {headerPhrasesText, destinationPhrasesText, footerPhrasesText, saverPhrasesText})
    MakeSjisField(*memo);
  okButton->setDefault(true);

  deleteMenu = new QMenu(this);
  deleteMenu->setObjectName(QStringLiteral("deleteMenu"));
  deleteAction = deleteMenu->addAction(UiText("削除する(&Y)"));
  deleteAction->setObjectName(QStringLiteral("deleteAction"));
  cancelDeleteAction = deleteMenu->addAction(UiText("ｷｬﾝｾﾙ(&C)"));
  cancelDeleteAction->setObjectName(QStringLiteral("cancelDeleteAction"));

  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
  connect(helpButton, &QPushButton::clicked, this, [this] { onHelpClicked(); });
  connect(pages, &QTabWidget::currentChanged, this, [this] { onPageChanged(); });
  // Connected once the tabs exist, so the change of tab that adding the first one causes runs no
  // handler.
  connect(phraseListTabs, &QTabBar::currentChanged, this,
          [this](int tab) { onPhraseListTabChanged(tab); });
  connect(barFontButton, &QPushButton::clicked, this, [this] { onBarFontClicked(); });
  connect(clockFontButton, &QPushButton::clicked, this, [this] { onClockFontClicked(); });
  connect(barColorButton, &QPushButton::clicked, this, [this] { onBarColorClicked(); });
  connect(clockColorButton, &QPushButton::clicked, this, [this] { onClockColorClicked(); });
  connect(patternCheck, &QCheckBox::toggled, this, [this] { onPatternToggled(); });
  connect(defaultsButton, &QPushButton::clicked, this, [this] { onDefaultsClicked(); });
  connect(deleteFilesButton, &QPushButton::clicked, this, [this] { onDeleteFilesClicked(); });
  connect(deleteAction, &QAction::triggered, this, [this] { onDeleteConfirmed(); });
  auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
  connect(help, &QShortcut::activated, this, [this] { ShowHelpOfFocus(); });

  fixSize();
}

SettingsDialog::~SettingsDialog() = default;

void SettingsDialog::fixSize() {
  // The help button's far corner plus 32 pixels sets the size, so moving that button resizes the
  // dialog: x 500 and width 80, with pages at 0, give 612.
  setFixedSize(pages->x() + helpButton->x() + helpButton->width() + 32,
               pages->y() + helpButton->y() + helpButton->height() + 32);
  pages->resize(size());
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
  // Set with Cancel too, and before applying, so the caller has the last page even when the save
  // throws.
  page = int16_t(pages->currentIndex());
  if (result == QDialog::Accepted) ApplySettingsDialog(before);
}

void SettingsDialog::FillSettingsDialog(const MainWindowValues& values, int16_t page) {
  const Settings& s = values.settings;
  DlgDir = values.programDir;
  screenWidth_ = values.screenWidth;

  filledPhrases_ = values.phrases;
  FillMemo(headerPhrasesText, values.phrases.Header);
  FillMemo(destinationPhrasesText, values.phrases.Orbek);
  FillMemo(footerPhrasesText, values.phrases.Footer);
  FillMemo(saverPhrasesText, values.phrases.Saver);
  phraseListTabs->setCurrentIndex(1);
  onPhraseListTabChanged(1);

  barFontDialog.Font = s.BarFont;
  clockFontDialog.Font = s.ClockFont;
  barColorDialog.Color = s.BarColor;
  clockColorDialog.Color = s.ClkColor;

  patternCheck->setChecked(s.Pattern);
  SetRadioItemIndex(drawModeGroup, s.DrawMode);
  // toggled fires only on a change: when the box was clear and stays clear, this call alone sets
  // the colour button's caption.
  onPatternToggled();
  DlgPatternFile = s.PatternFile;
  SetRadioItemIndex(barStyleGroup, s.BarStyle);
  SetRadioItemIndex(clockModeGroup, s.DspMode);

  filledPassword_ = s.PWstr;
  passwordField->setText(QStringFromSjis(s.PWstr));
  passwordField->setModified(false);
  passwordRequiredCheck->setChecked(s.PWReq);
  passwordScrambleCheck->setChecked(s.Scramble);

  SetRadioItemIndex(memoDeleteGroup, s.MemDeleteMode);
  ListMemoFiles();

  SetRadioItemIndex(saverModeGroup, s.SaverMode);
  FillComboBox(saverPhraseBox, values.phrases.Saver);
  saverPhraseBox->setCurrentIndex(s.SvStrPtr);
  startDelayField->setValue(s.StartDelay);

  iconStartCheck->setChecked(s.IconStart);
  trayIconCheck->setChecked(s.TrayIcon);
  SetRadioItemIndex(displayGroup, s.Display);
  SetRadioItemIndex(breakModeGroup, s.BreakMode);
  speedField->setValue(s.Speed);
  mouseMoveDetectCheck->setChecked(s.MouseMoveDetect);

  // Comes last: a change of page runs onPageChanged, which rebuilds the saver phrase box from the
  // saver memo and keeps its selection, so both have to be filled by then.
  pages->setCurrentIndex(page);
}

void SettingsDialog::ApplySettingsDialog(const MainWindowValues& before) {
  PhraseLists phrases;
  phrases.Header = EditedPhrases(headerPhrasesText, filledPhrases_.Header);
  phrases.Orbek = EditedPhrases(destinationPhrasesText, filledPhrases_.Orbek);
  phrases.Footer = EditedPhrases(footerPhrasesText, filledPhrases_.Footer);
  phrases.Saver = EditedPhrases(saverPhrasesText, filledPhrases_.Saver);
  // A remembered 4 with three phrases left becomes 2, and with none left -1. The saver's selection
  // travels in SvStrPtr instead.
  const BoxSelection selection{KeptSelection(before.selection.Header, phrases.Header.size()),
                               KeptSelection(before.selection.Orbek, phrases.Orbek.size()),
                               KeptSelection(before.selection.Footer, phrases.Footer.size())};
  services_.setPhrases(phrases, selection);

  // Starts as a copy of the settings from before the dialog, so those without a widget here, such
  // as the LAN ones, pass through unchanged.
  Settings s = before.settings;
  s.BarFont = barFontDialog.Font;
  s.ClockFont = clockFontDialog.Font;
  s.BarColor = barColorDialog.Color;
  s.ClkColor = clockColorDialog.Color;
  s.Pattern = patternCheck->isChecked();
  s.PatternFile = DlgPatternFile;
  s.BarStyle = int16_t(RadioItemIndex(barStyleGroup));
  s.DrawMode = int16_t(RadioItemIndex(drawModeGroup));
  s.DspMode = int16_t(RadioItemIndex(clockModeGroup));
  s.PWstr = CutPassword(passwordField->isModified() ? SjisFromQString(passwordField->text())
                                                    : filledPassword_);
  s.PWReq = passwordRequiredCheck->isChecked();
  s.Scramble = passwordScrambleCheck->isChecked();
  s.MemDeleteMode = int16_t(RadioItemIndex(memoDeleteGroup));
  s.SvStrPtr = int16_t(saverPhraseBox->currentIndex());
  // The text goes through SpinEditValue, so 5 is stored as 30, 900 as 600, and a text that is no
  // number as 30.
  s.StartDelay = int16_t(
      SpinEditValue(SjisFromQString(startDelayField->cleanText()), kStartDelayMin, kStartDelayMax));
  const int16_t oldSaverMode = before.settings.SaverMode;
  s.SaverMode = int16_t(RadioItemIndex(saverModeGroup));
  s.IconStart = iconStartCheck->isChecked();
  s.TrayIcon = trayIconCheck->isChecked();
  s.Display = int16_t(RadioItemIndex(displayGroup));
  s.BreakMode = int16_t(RadioItemIndex(breakModeGroup));
  s.Speed = int16_t(SpinEditValue(SjisFromQString(speedField->cleanText()), kSpeedMin, kSpeedMax));
  s.MouseMoveDetect = mouseMoveDetectCheck->isChecked();
  // saveSettings and applyBarLook take no argument, so the new settings have to be handed over
  // before them. The idle hook is told the old mode as well as the new one.
  services_.setSettings(s);
  services_.switchIdleHook(oldSaverMode, s.SaverMode);
  services_.saveSettings();
  services_.applyBarLook();
}

void SettingsDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // Restored by the window manager, it keeps its place and the focus the user left.
  if (event->spontaneous()) return;
  // The same dialog object can be run again, so a new showing starts centred and with the focus on
  // OK, not where the last run left them.
  CentreOnScreen(*this);
  okButton->setFocus();
}

void SettingsDialog::onPageChanged() {
  const std::vector<std::string> phrases = PhrasesOf(saverPhrasesText);
  // Read before FillComboBox clears the box. The selection follows the index, not the wording.
  const int32_t selected = KeptSelection(saverPhraseBox->currentIndex(), phrases.size());
  FillComboBox(saverPhraseBox, phrases);
  saverPhraseBox->setCurrentIndex(selected);
}

void SettingsDialog::onPhraseListTabChanged(int newTab) {
  QPlainTextEdit* memos[] = {headerPhrasesText, destinationPhrasesText, footerPhrasesText,
                             saverPhrasesText};
  // Just the memo of the current tab stays visible. Without a current tab QTabBar gives -1, which
  // hides all four and skips the raise below.
  for (int i = 0; i < 4; ++i) memos[i]->setVisible(i == newTab);
  if (newTab >= 0 && newTab < 4) memos[newTab]->raise();
}

void SettingsDialog::onBarFontClicked() {
  barFontDialog.Execute(this);
}

void SettingsDialog::onClockFontClicked() {
  clockFontDialog.Execute(this);
}

void SettingsDialog::onBarColorClicked() {
  // One button serves both kinds of bar: with the pattern on it edits DlgPatternFile and leaves
  // the stored colour alone.
  if (!patternCheck->isChecked()) {
    barColorDialog.Execute(this);
    return;
  }
  services_.choosePattern(DlgDir, DlgPatternFile);
}

void SettingsDialog::onClockColorClicked() {
  clockColorDialog.Execute(this);
}

void SettingsDialog::onPatternToggled() {
  // onBarColorClicked tests the same box, so the caption has to follow it: 模様 (pattern) opens the
  // pattern chooser, 色 (colour) the colour dialog.
  barColorButton->setText(UiText(patternCheck->isChecked() ? "模様" : "色"));
}

void SettingsDialog::onDefaultsClicked() {
  // The defaults go into the dialog's copies and widgets, so Cancel still drops them. A 640 pixel
  // screen gives a bar font of 22 points and a clock font of 21, a 1920 pixel one 28 and 27.
  const BarPageValues d = BarPageDefaults(screenWidth_);
  barColorDialog.Color = d.BarColor;
  clockColorDialog.Color = d.ClkColor;
  barFontDialog.Font = d.BarFont;
  clockFontDialog.Font = d.ClockFont;
  patternCheck->setChecked(d.Pattern);
  onPatternToggled();
  DlgPatternFile = d.PatternFile;
  SetRadioItemIndex(barStyleGroup, d.BarStyle);
  SetRadioItemIndex(drawModeGroup, d.DrawMode);
  SetRadioItemIndex(clockModeGroup, d.DspMode);
}

void SettingsDialog::onHelpClicked() {
  const int page = pages->currentIndex();
  // kPageHelp is indexed by the page, so its entries have to stay in the order of the tabs. The
  // range test also covers -1, for no page.
  if (page >= 0 && page < int(std::size(kPageHelp))) ShowHelpContext(kPageHelp[page].button);
}

void SettingsDialog::ShowHelpOfFocus() {
  const int page = pages->currentIndex();
  // F1 on the tabs asks for topic 100, as does a page outside the table; elsewhere on page 0 it
  // asks for 4000, where the Help button gives 8001.
  if (focusWidget() == pages->tabBar() || page < 0 || page >= int(std::size(kPageHelp))) {
    ShowHelpContext(kPageTabsHelp);
  } else {
    ShowHelpContext(kPageHelp[page].page);
  }
}

void SettingsDialog::ListMemoFiles() {
  memoFileList->clear();
  for (const std::string& name : ListFiles(DlgDir, "*.mem")) {
    auto* item = new QListWidgetItem(QStringFromSjis(name), memoFileList);
    // The name's own bytes go with the item, since a name with bytes that have no character could
    // not be rebuilt from the text shown.
    item->setData(Qt::UserRole, QByteArray::fromStdString(name));
  }
}

void SettingsDialog::onDeleteFilesClicked() {
  if (memoFileList->selectedItems().isEmpty()) return;
  const QRect frame = frameGeometry();
  // The menu's x is the frame's left plus the button's x and width and 10: 100, 20 and 90 give
  // 220. popup() returns at once, so the deletion comes later, in onDeleteConfirmed.
  deleteMenu->popup(QPoint(frame.left() + deleteFilesButton->x() + deleteFilesButton->width() + 10,
                           frame.top() + deleteFilesButton->y() + 60));
}

void SettingsDialog::onDeleteConfirmed() {
  for (int i = 0; i < memoFileList->count(); ++i) {
    const QListWidgetItem* item = memoFileList->item(i);
    // The name is appended to DlgDir as it is, so DlgDir has to end with a separator.
    if (item->isSelected())
      DeleteFileAt(DlgDir + item->data(Qt::UserRole).toByteArray().toStdString());
  }
  // Listed anew from the disk, so a file that could not be deleted shows up again.
  ListMemoFiles();
}

}  // namespace zolt
