#include "memo/PasswordPrompt.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <algorithm>

#include "core/password.h"
#include "core/settings.h"
#include "memo/kept_memo.h"
#include "memo/memo_file.h"
#include "platform/Cursor.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/regional.h"
#include "platform/sjis.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FontSetup.h"
#include "widgets/ScreenPlace.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

constexpr int kClientWidth = 306;
constexpr int kPromptHeight = 94;

// What a displayed line holds of its block, without the line separator a Shift+Enter makes.
QString DisplayedLineText(const QString& blockText, const QTextLine& line) {
  QString text = blockText.mid(line.textStart(), line.textLength());
  text.remove(QChar::LineSeparator);
  text.remove(QChar::ParagraphSeparator);
  return text;
}

}  // namespace

PasswordPrompt::PasswordPrompt(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowStaysOnTopHint) {
  static const QString caption = UiText("パスワード＆メモ");
  setWindowTitle(caption);
  TellTitleBarButtons(this);
  setObjectName("passwordPrompt");

  passwordLabel = new QLabel("Enter password:", this);
  passwordLabel->setObjectName("passwordLabel");
  passwordLabel->setTextFormat(Qt::PlainText);
  passwordLabel->move(8, 8);
  passwordLabel->adjustSize();

  passwordField = new QLineEdit(this);
  passwordField->setObjectName("passwordField");
  passwordField->setGeometry(8, 27, 285, 20);
  MakePasswordField(*passwordField, kMaxPasswordBytes);

  okButton = new QPushButton("OK", this);
  okButton->setObjectName("okButton");
  okButton->setGeometry(7, 59, 72, 27);
  okButton->setDefault(true);

  cancelButton = new QPushButton(UiText("キャンセル"), this);  // as every other Cancel button
  cancelButton->setObjectName("cancelButton");
  cancelButton->setGeometry(111, 59, 72, 27);

  memoButton = new QPushButton("MEMO", this);
  memoButton->setObjectName("memoButton");
  memoButton->setGeometry(215, 59, 72, 26);

  memoText = new QPlainTextEdit(this);
  memoText->setObjectName("memoText");
  memoText->setGeometry(7, 104, 293, 189);
  memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memoText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memoText->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  memoText->setTabChangesFocus(true);
  MakeSjisField(*memoText);
  memoText->setFont(QFontOf(FontSpec{Sjis("ＭＳ ゴシック"), 0, 0, true, false}, 15));
  // The wrap width follows the viewport; lay it out now so that the lines read back before
  // the first showing are the lines the memo will display
  // (the memo places its viewport on its own resize, and wraps on the viewport's).
  QResizeEvent memoResize(memoText->size(), QSize());
  QCoreApplication::sendEvent(memoText, &memoResize);
  QResizeEvent viewportResize(memoText->viewport()->size(), QSize());
  QCoreApplication::sendEvent(memoText->viewport(), &viewportResize);

  connect(memoText->document(), &QTextDocument::contentsChange, this,
          [this](int, int removed, int added) {
            if (!appendingOwnLine_ && (removed > 0 || added > 0)) memoTyped_ = true;
          });
  connect(memoText->document(), &QTextDocument::contentsChanged, this,
          &PasswordPrompt::NoteLinesToKeep);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton, &QPushButton::clicked, this, &PasswordPrompt::onCancelClicked);
  connect(memoButton, &QPushButton::clicked, this, &PasswordPrompt::onMemoClicked);

  setFixedSize(kClientWidth, kPromptHeight);
  passwordField->setFocus();
}

PasswordPrompt::~PasswordPrompt() {}

// Every line the program adds ends with a line break, as in the old memo: the caret after it
// stands on a line of its own, so what the visitor types starts a new line, and a message
// ended with Enter leaves an empty last line that the next added line takes.
void PasswordPrompt::AppendMemoLine(const std::string& sjisLine) {
  QTextCursor end(memoText->document());
  end.movePosition(QTextCursor::End);
  const QString line = QStringFromSjis(sjisLine) + u'\n';
  appendingOwnLine_ = true;
  end.insertText(end.atBlockStart() ? line : u'\n' + line);
  appendingOwnLine_ = false;
  memoText->setTextCursor(end);
}

void PasswordPrompt::ClearMemo() {
  appendingOwnLine_ = true;
  memoText->clear();
  appendingOwnLine_ = false;
  unwrittenMemoDir_.reset();
  memoTyped_ = false;
  linesToKeep_.clear();
}

void PasswordPrompt::NoteLinesToKeep() {
  if (unwrittenMemoDir_ || memoTyped_) {
    linesToKeep_ = MemoLines();
  } else {
    linesToKeep_.clear();
  }
}

void PasswordPrompt::AddStartLine() {
  static const std::string start = Sjis("開始時刻 ");
  AppendMemoLine(start + LongTimeText(Now()));
}

void PasswordPrompt::PreparePrompt(int interruptCount) {
  static const std::string message = Sjis(" メッセージ ");
  passwordField->clear();
  AppendMemoLine("================");
  AppendMemoLine(LongTimeText(Now()) + message + std::to_string(interruptCount));
  AppendMemoLine(">");
}

std::string PasswordPrompt::RunPrompt() {
  CentreOnScreen(*this);
  exec();
  return CutPassword(SjisFromQString(passwordField->text()));
}

bool PasswordPrompt::CompleteWithRightPassword(const std::string& memoDir) {
  static const std::string end = Sjis("終了時刻 ");
  AppendMemoLine(end + LongTimeText(Now()));
  AppendMemoLine(" ");
  std::string errorText;
  if (!AppendMemoBlock(MemoFilePath(memoDir, Now()), MemoLines(), errorText)) {
    unwrittenMemoDir_ = memoDir;
    NoteLinesToKeep();
    ShowMessage(errorText);
    return false;
  }
  ClearMemo();
  return true;
}

bool PasswordPrompt::KeepUnwrittenMemo(const std::string& memoDir, std::string& errorText) {
  if (!KeepUnwrittenMemoAtExit(memoDir, errorText)) return false;
  ClearMemo();
  return true;
}

bool PasswordPrompt::KeepUnwrittenMemoAtExit(const std::string& memoDir, std::string& errorText) {
  if (linesToKeep_.empty()) return true;
  if (!KeepMemo(unwrittenMemoDir_.value_or(memoDir), linesToKeep_, errorText)) return false;
  linesToKeep_.clear();  // kept once
  return true;
}

std::vector<std::string> PasswordPrompt::MemoLines() const {
  std::vector<std::string> lines;
  QTextDocument* document = memoText->document();
  if (document->isEmpty()) return lines;
  auto* layout = qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout());
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    // The empty line after the last line break is no line of the memo.
    if (block == document->lastBlock() && block.length() <= 1 && block != document->begin()) break;
    if (layout) layout->ensureBlockLayout(block);
    const QString text = block.text();
    QTextLayout* blockLayout = block.layout();
    if (!blockLayout || blockLayout->lineCount() == 0) {
      lines.push_back(SjisFromQString(text));
      continue;
    }
    for (int i = 0; i < blockLayout->lineCount(); ++i) {
      lines.push_back(SjisFromQString(DisplayedLineText(text, blockLayout->lineAt(i))));
    }
  }
  return lines;
}

bool PasswordPrompt::event(QEvent* e) {
  bool handled = QDialog::event(e);
  if (e->type() == QEvent::WindowActivate) onActivated();
  return handled;
}

void PasswordPrompt::changeEvent(QEvent* e) {
  QDialog::changeEvent(e);
  // Window managers may offer a minimise button all the same; a minimised prompt would leave
  // the visitor at the bar with no way back to it.
  if (e->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
    QTimer::singleShot(0, this, [this] {
      if (!isVisible()) return;
      setWindowState(windowState() & ~Qt::WindowMinimized);
      showNormal();
      raise();
      activateWindow();
    });
  }
}

void PasswordPrompt::showEvent(QShowEvent* e) {
  // The standard icons are read from picture files: done when the prompt is first shown
  // (before its first paint), not at program start.
  if (okButton->icon().isNull()) {
    okButton->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // "キャンセル" and its icon need more than the 72 pixels designed for "Cancel": the button
    // grows about its designed centre, into the gaps beside it.
    const int width = std::max(cancelButton->width(), cancelButton->sizeHint().width());
    const QRect designed = cancelButton->geometry();
    cancelButton->setGeometry(designed.center().x() + 1 - width / 2, designed.y(), width,
                              designed.height());
  }
  QDialog::showEvent(e);
  raise();
  activateWindow();
  passwordField->setFocus();
}

void PasswordPrompt::onActivated() {
  while (ShowCursor(true) < 0) {
  }
  const QPoint onOk = okButton->mapToGlobal(QPoint(20, 10));
  SetCursorPos(onOk.x(), onOk.y());
  okButton->setFocus();
  passwordField->setFocus();
}

void PasswordPrompt::hidePointer() {
  while (ShowCursor(false) >= 0) {
  }
}

void PasswordPrompt::done(int result) {
  // Esc and a window close count as Cancel: the field is emptied as by the Cancel button.
  if (result == QDialog::Rejected) passwordField->clear();
  if (isVisible()) hidePointer();
  QDialog::done(result);
}

void PasswordPrompt::onCancelClicked() {
  passwordField->clear();
  reject();
}

void PasswordPrompt::onMemoClicked() {
  setFixedSize(kClientWidth, memoText->y() + memoText->height() + 16);
  KeepInsideScreen(*this);  // it grows downwards: at a large scale its foot may leave the screen
  memoButton->setEnabled(false);
  memoText->setFocus();
}

}  // namespace zolt
