#include "lan/PresenceBoard.h"

#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

#include "lan/presence_list.h"
#include "platform/clock.h"
#include "platform/sjis.h"
#include "ui_PresenceBoard.h"
#include "widgets/ClearButton.h"
#include "widgets/ColorsQt.h"
#include "widgets/ScreenPlace.h"
#include "widgets/TextFields.h"
#include "widgets/TitleBar.h"
#include "widgets/UiText.h"

namespace zolt {
namespace {

constexpr int kColumnWidths[] = {88, 138, 78};
// The designed widths of the window and of its grid.
constexpr int kDesignWidth = 369;
constexpr int kGridDesignWidth = 329;
constexpr int kRowHeight = 20;
constexpr int kTextInset = 2;
constexpr int kMinClientHeight = 140;
// The search field above the grid and the count line below it.
constexpr int kGridTop = 36;
constexpr int kCountLineHeight = 18;
// Each read is waited for this long (the event loop going on) so that a board on an answering
// share shows its lines when it appears; later lines are taken when they come.
constexpr int kQuickReadMs = 100;

const QColor kLampLit = ColorFromSetting(kLampLitColor);
const QColor kLampDark = ColorFromSetting(kLampDarkColor);
const QColor kGridColor(192, 192, 192);
const QColor kPresentColor = ColorFromSetting(kPresentRowColor);
const QColor kLeftColor = ColorFromSetting(kLeftRowColor);
const QColor kOverdueColor(255, 0, 0);

QFont BoardFont(int pixels) {
  QFont font(QString::fromUtf8("ＭＳ ゴシック"));
  font.setPixelSize(pixels);
  return font;
}

std::string CellOf(const BoardRow& row, int column) {
  switch (column) {
    case 0:
      return row.handle;
    case 1:
      return row.status;
    default:
      return row.returnTime;
  }
}

// Data row n of the board is row n - 1 of the table.
class BoardCellDelegate : public QStyledItemDelegate {
 public:
  BoardCellDelegate(PresenceBoard* board) : QStyledItemDelegate(board), board_(board) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // View rows past the shown ones are empty grid (row -1 paints none).
    const int row = board_->ShownRow(index.row());
    board_->paintCell(*painter, index.column(), row < 0 ? -1 : row + 1, option.rect);
  }

 private:
  PresenceBoard* board_;
};

// The title row stays in place while the data rows scroll; its cells are painted like the
// others.
class BoardTitleRow : public QHeaderView {
 public:
  BoardTitleRow(PresenceBoard* board) : QHeaderView(Qt::Horizontal), board_(board) {}

 protected:
  void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
    board_->paintCell(*painter, logicalIndex, 0, rect);
  }
  QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), kRowHeight}; }

 private:
  PresenceBoard* board_;
};

}  // namespace

PresenceBoard::PresenceBoard(BoardServices services, QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::PresenceBoard>()), services_(std::move(services)) {
  ui_->setupUi(this);
  searchField = ui_->searchField;
  presenceGrid = ui_->presenceGrid;
  countLabel = ui_->countLabel;
  okButton = ui_->okButton;
  refreshLamp = ui_->refreshLamp;
  refreshTimer = new QTimer(this);
  refreshTimer->setInterval(kLitMs);
  share_ = std::make_unique<ShareWorker>([this](std::function<void()> answer) {
    // Dropped by Qt when the board is gone before it arrives.
    QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
  });
  rows_.resize(kDataRows + 1);

  setWindowTitle(QStringLiteral("AGD"));
  // A sizeable window with the usual title-bar buttons.
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
  TellTitleBarButtons(this);
  setFont(BoardFont(17));
  QPalette black = palette();
  black.setColor(QPalette::WindowText, Qt::black);
  setPalette(black);

  presenceGrid->setHorizontalHeader(new BoardTitleRow(this));
  presenceGrid->setItemDelegate(new BoardCellDelegate(this));
  presenceGrid->setFont(BoardFont(15));
  presenceGrid->verticalHeader()->hide();
  presenceGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  presenceGrid->verticalHeader()->setDefaultSectionSize(kRowHeight);
  presenceGrid->verticalHeader()->setMinimumSectionSize(kRowHeight);
  QHeaderView* title = presenceGrid->horizontalHeader();
  title->setSectionResizeMode(QHeaderView::Fixed);
  title->setMinimumSectionSize(1);
  title->setFixedHeight(kRowHeight);
  for (int column = 0; column < 3; ++column) {
    presenceGrid->setColumnWidth(column, kColumnWidths[column]);
  }
  // The destination takes what the viewport has beside the other two: no strip of grid
  // shows between the last column and the scroll bar, and a wider board widens it.
  title->setSectionResizeMode(kStatusColumn, QHeaderView::Stretch);
  title->setSectionsClickable(true);
  connect(title, &QHeaderView::sectionClicked, this,
          [this](int column) { onTitleClicked(column); });
  QPalette grid = presenceGrid->palette();
  grid.setColor(QPalette::Base, kGridColor);
  presenceGrid->setPalette(grid);
  presenceGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  presenceGrid->setFocusPolicy(Qt::NoFocus);

  MakeSjisField(*searchField, kBoardLineBytes);
  searchField->setPlaceholderText(UiText("ハンドル・行先で検索"));
  AddClearButton(*searchField);
  searchField->installEventFilter(this);
  connect(searchField, &QLineEdit::textChanged, this, [this] { onSearchEdited(); });
  countLabel->setTextFormat(Qt::PlainText);
  presenceGrid->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(presenceGrid, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& place) { onGridMenuRequested(place); });

  refreshLamp->installEventFilter(this);
  SetLamp(kLampDark);
  connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(refreshTimer, &QTimer::timeout, this, [this] { onRefreshTick(); });
  startUp();
}

PresenceBoard::~PresenceBoard() {
  savePlace();
}

void PresenceBoard::startUp() {
  if (services_.readPosition) {
    const AgdPosition position = services_.readPosition();
    // A hand-edited place or height: within the tallest screen, the title bar on a screen.
    const int64_t tallest = std::max(TallestScreenHeight() - kFrameAllowance, kMinClientHeight);
    const int clientHeight = int(
        std::clamp<int64_t>(int64_t(position.Height) - kFrameAllowance, kMinClientHeight, tallest));
    resize(width(), clientHeight);
    move(PlaceOnDesktop(position.Left, position.Top,
                        QSize(width(), clientHeight + kFrameAllowance)));
  }
  if (services_.readOrder) order_ = services_.readOrder();
  fitToSize();  // a hidden window gets its resize event only when shown
  rows_[0] = {Sjis("ハンドル"), Sjis("行先/状態"), Sjis("戻席時刻")};
  ShowRows();
}

void PresenceBoard::savePlace() {
  if (!services_.writePosition) return;
  try {
    services_.writePosition({int32_t(y()), int32_t(x()), int32_t(height() + kFrameAllowance)});
  } catch (...) {
    // At program end there is nobody left to tell; the old place stays.
  }
}

void PresenceBoard::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  fitToSize();
}

void PresenceBoard::fitToSize() {
  const int buttonTop = height() - 10 - okButton->height();
  okButton->move(okButton->x(), buttonTop);
  refreshLamp->move(refreshLamp->x(), buttonTop + 10);
  // A wider board gives its width to the grid, and the grid to the destination column.
  const int gridWidth = kGridDesignWidth + std::max(0, width() - kDesignWidth);
  const int countTop = buttonTop - 4 - kCountLineHeight;
  searchField->resize(gridWidth, searchField->height());
  presenceGrid->setGeometry(presenceGrid->x(), kGridTop, gridWidth,
                            std::max(0, countTop - 2 - kGridTop));
  countLabel->setGeometry(presenceGrid->x(), countTop, gridWidth, kCountLineHeight);
}

void PresenceBoard::ShowBoard(const std::string& followMeFile) {
  ++opening_;
  BoardFile = CutBytes(followMeFile, kMaxLineBytes);
  RefreshBoard();
  refreshTimer->setInterval(kLitMs);
  refreshTimer->start();
  okButton->setFocus();
  exec();
  refreshTimer->stop();
  ++opening_;  // a read still out answers a board that has closed: dropped
}

void PresenceBoard::SetLamp(const QColor& color) {
  lampColor_ = color;
  refreshLamp->repaint();
}

void PresenceBoard::RefreshBoard() {
  SetLamp(kLampLit);
  // A re-read never overlaps the one before of this opening: a share that has not answered
  // yet keeps the board on its last lines, lamp lit, until it does. A read of an earlier
  // opening may still be out: this one is queued behind it and reads the file afresh.
  if (ReadPending()) return;
  std::function<std::optional<TextLines>(const std::string&)> read = services_.readPresence;
  if (!read) read = ReadPresenceLinesNow;
  readOfOpening_ = opening_;
  share_->Queue([this, read, path = BoardFile, opening = opening_]() -> ShareWorker::Outcome {
    std::optional<TextLines> lines = read(path);
    return {[this, opening, lines = std::move(lines)]() mutable {
              if (opening != opening_) return;
              readOfOpening_ = -1;
              TakeRead(std::move(lines));
              if (quickWait_) quickWait_->quit();
            },
            std::nullopt};
  });
  QEventLoop wait;
  quickWait_ = &wait;
  QTimer::singleShot(kQuickReadMs, &wait, &QEventLoop::quit);
  if (ReadPending()) wait.exec(QEventLoop::ExcludeUserInputEvents);
  quickWait_ = nullptr;
}

void PresenceBoard::TakeRead(std::optional<TextLines> lines) {
  // A failed read keeps the lines of the last one, without a word.
  if (!lines) return;
  BoardLines = std::move(*lines);
  FillBoard();
  if (services_.linesRead) services_.linesRead(BoardLines);
}

void PresenceBoard::FillBoard() {
  // Every line has a row; the grid keeps at least its designed rows.
  const std::size_t dataRows = std::max<std::size_t>(kDataRows, BoardLines.size());
  rows_.resize(dataRows + 1);
  if (presenceGrid->rowCount() != int(dataRows)) presenceGrid->setRowCount(int(dataRows));
  for (std::size_t row = 1; row <= dataRows; ++row) {
    const std::size_t line = row - 1;
    // Rows below the last line are emptied: they would show people no longer in the file.
    rows_[row] = line < BoardLines.size() ? SplitBoardLine(BoardLines[line]) : BoardRow{};
  }
  ShowRows();
}

void PresenceBoard::ShowRows() {
  const std::vector<BoardRow> data(rows_.begin() + 1, rows_.end());
  shown_ = ShownRows(data, searchText_, order_, Now());
  // The grid keeps its designed rows however few are shown.
  const int gridRows = std::max<int>(kDataRows, int(shown_.size()));
  if (presenceGrid->rowCount() != gridRows) presenceGrid->setRowCount(gridRows);
  countLabel->setText(QStringFromSjis(OfficeLine(CountOffice(data))));
  presenceGrid->viewport()->update();
  presenceGrid->horizontalHeader()->viewport()->update();
}

int PresenceBoard::ShownRow(int viewRow) const {
  if (viewRow < 0 || std::size_t(viewRow) >= shown_.size()) return -1;
  return int(shown_[std::size_t(viewRow)]);
}

void PresenceBoard::onTitleClicked(int column) {
  if (order_.Column == column) {
    order_.Descending = !order_.Descending;
  } else {
    order_ = {column, false};
  }
  if (services_.writeOrder) {
    try {
      services_.writeOrder(order_);
    } catch (...) {
      // The order still applies to this board; a ZOLT.INI that cannot be written loses it.
    }
  }
  ShowRows();
}

void PresenceBoard::onSearchEdited() {
  searchText_ = SjisFromQString(searchField->text());
  presenceGrid->scrollToTop();
  ShowRows();
}

void PresenceBoard::onGridMenuRequested(const QPoint& place) {
  if (!services_.isWatched || !services_.setWatched) return;
  const int row = ShownRow(presenceGrid->rowAt(place.y()));
  if (row < 0) return;
  const std::string handle = rows_[std::size_t(row) + 1].handle;
  if (handle.empty()) return;
  QMenu menu(this);
  QAction* watch = menu.addAction(UiText("戻ったら知らせる"));
  watch->setObjectName(QStringLiteral("watchAction"));
  watch->setCheckable(true);
  watch->setChecked(services_.isWatched(handle));
  QAction* keep = nullptr;
  if (services_.keepsWatches && services_.setKeepsWatches) {
    keep = menu.addAction(UiText("知らせた後も続ける"));
    keep->setObjectName(QStringLiteral("keepWatchAction"));
    keep->setCheckable(true);
    keep->setChecked(services_.keepsWatches());
  }
  QAction* chosen = menu.exec(presenceGrid->viewport()->mapToGlobal(place));
  if (chosen == watch) services_.setWatched(handle, watch->isChecked());
  if (chosen && chosen == keep) services_.setKeepsWatches(keep->isChecked());
}

void PresenceBoard::onRefreshTick() {
  if (refreshTimer->interval() == kDarkMs) {
    RefreshBoard();
    refreshTimer->setInterval(kLitMs);
    return;
  }
  if (ReadPending()) return;  // lit until the read is back
  SetLamp(kLampDark);
  refreshTimer->setInterval(kDarkMs);
}

void PresenceBoard::paintCell(QPainter& painter, int column, int row, const QRect& rect) {
  static const BoardRow empty;
  const bool known = row >= 0 && row < int(rows_.size());
  paintRow(painter, column, known ? row : 1, known ? rows_[std::size_t(row)] : empty, rect);
}

void PresenceBoard::paintRow(QPainter& painter, int column, int row, const BoardRow& cells,
                             const QRect& rect) {
  QColor background = row == 0 ? palette().color(QPalette::Button) : kGridColor;
  QColor ink = Qt::black;
  switch (RowLookOf(row, cells)) {
    case RowLook::Present:
      background = kPresentColor;
      ink = Qt::white;
      break;
    case RowLook::Left:
      background = kLeftColor;
      ink = Qt::white;
      break;
    case RowLook::Listed:
      background = Qt::white;
      break;
    case RowLook::Grid:
      break;
  }
  if (row != 0 && column == 2 && IsOverdue(cells.returnTime, Now())) ink = kOverdueColor;
  painter.save();
  painter.setClipRect(rect);
  painter.fillRect(rect, background);
  painter.setPen(ink);
  painter.setFont(presenceGrid->font());
  const QRect inner = rect.adjusted(kTextInset, kTextInset, -kTextInset, 0);
  QString text = QStringFromSjis(CellOf(cells, column));
  if (row == 0 && column == order_.Column) text += order_.Descending ? u" ▼" : u" ▲";
  // Cut to the cell as it is now wide, marked where it was cut.
  text = painter.fontMetrics().elidedText(text, Qt::ElideRight, inner.width());
  painter.drawText(inner, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  painter.restore();
}

bool PresenceBoard::eventFilter(QObject* watched, QEvent* event) {
  // Esc in a search field with text clears it; in an empty one it closes the board as before.
  if (watched == searchField && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !searchField->text().isEmpty()) {
    searchField->clear();
    return true;
  }
  if (watched == refreshLamp && event->type() == QEvent::Paint) {
    QPainter painter(refreshLamp);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::black);
    painter.setBrush(lampColor_);
    painter.drawEllipse(QRectF(refreshLamp->rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace zolt
