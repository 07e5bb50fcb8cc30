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

  Bevel1 = new QFrame(this);
  Bevel1->setFrameShape(QFrame::Box);
  Bevel1->setFrameShadow(QFrame::Sunken);
  Bevel1->setGeometry(8, 8, 300, 253);

  Memo1 = new QPlainTextEdit(this);
  Memo1->setGeometry(16, 16, 281, 238);
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setFont(QFontOf(FontSpec{Sjis("ＭＳ ゴシック"), 0, 0, false, false}, 12));

  OKBtn = new QPushButton(QStringLiteral("OK"), this);
  OKBtn->setGeometry(115, 271, 77, 29);
  OKBtn->setDefault(true);
  OKBtn->setAutoDefault(true);
  connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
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
    if (isVisible()) FormActivate();
  } else {
    ShowMessage(message);
  }
  Q_EMIT LoadCame();
}

void MemoViewer::SetMemoLines(const TextLines& lines) {
  QStringList text;
  text.reserve(qsizetype(lines.size()));
  for (const std::string& line : lines) text.append(QStringFromSjis(line));
  Memo1->setPlainText(text.join(u'\n'));
}

void MemoViewer::FormActivate() {
  QTextCursor cursor(Memo1->document()->lastBlock());
  cursor.movePosition(QTextCursor::StartOfBlock);
  Memo1->setTextCursor(cursor);
  // Scrolled so that the end of the file, the newest block, is in view.
  Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
  Memo1->ensureCursorVisible();
}

void MemoViewer::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  CentreOnScreen(*this);
  OKBtn->setFocus();
  FormActivate();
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
