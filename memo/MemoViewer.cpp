#include "memo/MemoViewer.h"

#include <QEventLoop>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QShowEvent>
#include <QTextBlock>
#include <QTimer>

#include "memo/memo_view.h"
#include "platform/message_box.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/FontSetup.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

// How long the viewer waits for its file before it opens without it.
constexpr int kLoadWaitMs = 1000;

}  // namespace

MemoViewer::MemoViewer(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowTitle(UiText("メッセージ読み込み"));
  TellTitleBarButtons(this);
  setFixedSize(317, 311);

  memoBevel = new QFrame(this);
  memoBevel->setFrameShape(QFrame::Box);
  memoBevel->setFrameShadow(QFrame::Sunken);
  memoBevel->setGeometry(8, 8, 300, 253);

  memoText = new QPlainTextEdit(this);
  memoText->setGeometry(16, 16, 281, 238);
  memoText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  memoText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memoText->setFont(QFontOf(FontSpec{Sjis("ＭＳ ゴシック"), 0, 0, false, false}, 12));

  okButton = new QPushButton(QStringLiteral("OK"), this);
  okButton->setGeometry(115, 271, 77, 29);
  okButton->setDefault(true);
  okButton->setAutoDefault(true);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

MemoViewer::~MemoViewer() = default;

void MemoViewer::StartLoad(const std::string& sjisPath) {
  if (!reader_) {
    reader_ = std::make_unique<ShareWorker>([this](std::function<void()> answer) {
      // Dropped by Qt when the viewer is gone before it arrives.
      QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
    });
  }
  const uint64_t load = ++loads_;
  loadTaken_ = false;
  reader_->Queue([this, load, sjisPath]() -> ShareWorker::Outcome {
    auto lines = std::make_shared<TextLines>();
    auto message = std::make_shared<std::string>();
    const bool read = LoadMemoLines(sjisPath, *lines, *message);
    return {[this, load, read, lines, message] { TakeLoad(load, read, *lines, *message); },
            std::nullopt};
  });
}

void MemoViewer::TakeLoad(uint64_t load, bool read, const TextLines& lines,
                          const std::string& message) {
  if (load != loads_) return;  // a later file was chosen meanwhile
  loadTaken_ = true;
  if (read) {
    SetMemoLines(lines);
    if (isVisible()) showLastLine();
  } else {
    ShowMessage(message);
  }
  Q_EMIT LoadCame();
}

void MemoViewer::SetMemoLines(const TextLines& lines) {
  QStringList text;
  text.reserve(qsizetype(lines.size()));
  for (const std::string& line : lines) text.append(QStringFromSjis(line));
  memoText->setPlainText(text.join(u'\n'));
}

void MemoViewer::showLastLine() {
  QTextCursor cursor(memoText->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  memoText->setTextCursor(cursor);
  // Scrolled so that the end of the file, the newest block, is in view.
  memoText->verticalScrollBar()->setValue(memoText->verticalScrollBar()->maximum());
  memoText->ensureCursorVisible();
}

void MemoViewer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  okButton->setFocus();
  showLastLine();
}

void ShowMemoFile(MemoViewer& viewer, const std::string& sjisPath) {
  viewer.setWindowTitle(QStringFromSjis(MemoFileCaption(sjisPath)));
  viewer.StartLoad(sjisPath);
  if (!viewer.LoadTaken()) {
    // Painting and the other windows go on; input waits for the file or the second.
    QEventLoop loop;
    QObject::connect(&viewer, &MemoViewer::LoadCame, &loop, &QEventLoop::quit);
    QTimer::singleShot(kLoadWaitMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  viewer.exec();
}

}  // namespace zolt
