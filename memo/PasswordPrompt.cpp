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
  setObjectName("PasswordDlg");

  Label1 = new QLabel("Enter password:", this);
  Label1->setObjectName("Label1");
  Label1->setTextFormat(Qt::PlainText);
  Label1->move(8, 8);
  Label1->adjustSize();

  Password = new QLineEdit(this);
  Password->setObjectName("Password");
  Password->setGeometry(8, 27, 285, 20);
  MakePasswordField(*Password, kMaxPasswordBytes);

  OKBtn = new QPushButton("OK", this);
  OKBtn->setObjectName("OKBtn");
  OKBtn->setGeometry(7, 59, 72, 27);
  OKBtn->setDefault(true);

  CancelBtn = new QPushButton("Cancel", this);
  CancelBtn->setObjectName("CancelBtn");
  CancelBtn->setGeometry(111, 59, 72, 27);

  BtnMemo = new QPushButton("MEMO", this);
  BtnMemo->setObjectName("BtnMemo");
  BtnMemo->setGeometry(215, 59, 72, 26);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setObjectName("Memo1");
  Memo1->setGeometry(7, 104, 293, 189);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  Memo1->setTabChangesFocus(true);
  MakeSjisField(*Memo1);
  Memo1->setFont(QFontOf(FontSpec{Sjis("ＭＳ ゴシック"), 0, 0, true, false}, 15));
  // The wrap width follows the viewport; lay it out now so that the lines read back before
  // the first showing are the lines the memo will display
  // (the memo places its viewport on its own resize, and wraps on the viewport's).
  QResizeEvent memoResize(Memo1->size(), QSize());
  QCoreApplication::sendEvent(Memo1, &memoResize);
  QResizeEvent viewportResize(Memo1->viewport()->size(), QSize());
  QCoreApplication::sendEvent(Memo1->viewport(), &viewportResize);

  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
  connect(CancelBtn, &QPushButton::clicked, this, &PasswordPrompt::CancelBtnClick);
  connect(BtnMemo, &QPushButton::clicked, this, &PasswordPrompt::BtnMemoClick);

  setFixedSize(kClientWidth, kPromptHeight);
  Password->setFocus();
}

PasswordPrompt::~PasswordPrompt() {}

// Every line the program adds ends with a line break, as in the old memo: the caret after it
// stands on a line of its own, so what the visitor types starts a new line, and a message
// ended with Enter leaves an empty last line that the next added line takes.
void PasswordPrompt::AppendMemoLine(const std::string& sjisLine) {
  QTextCursor end(Memo1->document());
  end.movePosition(QTextCursor::End);
  const QString line = QStringFromSjis(sjisLine) + u'\n';
  end.insertText(end.atBlockStart() ? line : u'\n' + line);
  Memo1->setTextCursor(end);
}

void PasswordPrompt::AddStartLine() {
  static const std::string start = Sjis("開始時刻 ");
  AppendMemoLine(start + LongTimeText(Now()));
}

void PasswordPrompt::PreparePrompt(int interruptCount) {
  static const std::string message = Sjis(" メッセージ ");
  Password->clear();
  AppendMemoLine("================");
  AppendMemoLine(LongTimeText(Now()) + message + std::to_string(interruptCount));
  AppendMemoLine(">");
}

std::string PasswordPrompt::RunPrompt() {
  CentreOnScreen(*this);
  exec();
  return CutPassword(SjisFromQString(Password->text()));
}

bool PasswordPrompt::CompleteWithRightPassword(const std::string& memoDir) {
  static const std::string end = Sjis("終了時刻 ");
  AppendMemoLine(end + LongTimeText(Now()));
  AppendMemoLine(" ");
  std::string errorText;
  if (!AppendMemoBlock(MemoFilePath(memoDir, Now()), MemoLines(), errorText)) {
    unwrittenMemoDir_ = memoDir;
    ShowMessage(errorText);
    return false;
  }
  unwrittenMemoDir_.reset();
  Memo1->clear();
  return true;
}

bool PasswordPrompt::KeepUnwrittenMemo(std::string& errorText) {
  if (!unwrittenMemoDir_) return true;
  if (!KeepMemo(*unwrittenMemoDir_, MemoLines(), errorText)) return false;
  unwrittenMemoDir_.reset();
  Memo1->clear();
  return true;
}

std::vector<std::string> PasswordPrompt::MemoLines() const {
  std::vector<std::string> lines;
  QTextDocument* document = Memo1->document();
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
  if (e->type() == QEvent::WindowActivate) FormActivate();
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
  if (OKBtn->icon().isNull()) {
    OKBtn->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CancelBtn->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  }
  QDialog::showEvent(e);
  raise();
  activateWindow();
  Password->setFocus();
}

void PasswordPrompt::FormActivate() {
  while (ShowCursor(true) < 0) {
  }
  const QPoint onOk = OKBtn->mapToGlobal(QPoint(20, 10));
  SetCursorPos(onOk.x(), onOk.y());
  OKBtn->setFocus();
  Password->setFocus();
}

void PasswordPrompt::FormClose() {
  while (ShowCursor(false) >= 0) {
  }
}

void PasswordPrompt::done(int result) {
  // Esc and a window close count as Cancel: the field is emptied as by the Cancel button.
  if (result == QDialog::Rejected) Password->clear();
  if (isVisible()) FormClose();
  QDialog::done(result);
}

void PasswordPrompt::CancelBtnClick() {
  Password->clear();
  reject();
}

void PasswordPrompt::BtnMemoClick() {
  setFixedSize(kClientWidth, Memo1->y() + Memo1->height() + 16);
  BtnMemo->setEnabled(false);
  Memo1->setFocus();
}

}  // namespace zolt
