// The AGD board: every line of the presence file as a row of handle,
// destination or status, and return time, re-read every 10 seconds while it is open.
#pragma once

#include <QColor>
#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/share_worker.h"
#include "lan/agd_board.h"
#include "lan/board_view.h"
#include "lan/lan_services.h"
#include "platform/text_lines.h"

class QEventLoop;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QTableWidget;
class QTimer;

namespace Ui {
class PresenceBoard;
}

namespace zolt {

class PresenceBoard : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDataRows = 100;
  static constexpr int kLitMs = 200;
  static constexpr int kDarkMs = 9800;
  // The window's height in ZOLT.INI is its outer height; the frame is taken as this much.
  static constexpr int kFrameAllowance = 27;

  explicit PresenceBoard(BoardServices services, QWidget* parent = nullptr);
  // The board's place goes to ZOLT.INI (savePlace).
  ~PresenceBoard() override;

  // The AGD button of the main window (the caller checks LAN operation and pauses its own
  // timer): the file taken, the opening read, the lamp cycle, the board shown modally.
  void ShowBoard(const std::string& followMeFile);
  void RefreshBoard();
  void FillBoard();
  // The lamp lit for kLitMs, then dark for kDarkMs, then a re-read with the lamp lit again.
  void onRefreshTick();
  // Paints cell column of row (0: the title row) into rect, in the colours of its row.
  void paintCell(QPainter& painter, int column, int row, const QRect& rect);
  // The data row (index of Row) the grid shows at viewRow, or -1 for an empty one.
  int ShownRow(int viewRow) const;
  const BoardOrder& Order() const { return order_; }
  // A click on a column title: sorts by it, again to reverse.
  void onTitleClicked(int column);
  void onSearchEdited();
  void onGridMenuRequested(const QPoint& place);

  // The cells of a row (0: the title row).
  const BoardRow& Row(int row) const { return rows_.at(std::size_t(row)); }
  // Data rows the grid has: every line of the file, and at least kDataRows.
  int DataRows() const { return int(rows_.size()) - 1; }
  QColor LampColor() const { return lampColor_; }
  // A read of the file for this opening has not returned yet.
  bool ReadPending() const { return readOfOpening_ == opening_; }

  std::string BoardFile;
  TextLines BoardLines;

  QLineEdit* searchField;  // keeps the rows whose handle or destination holds its text
  QTableWidget* presenceGrid;
  QLabel* countLabel;  // 在席 12・外出 5・退席 3・休止 1
  QPushButton* okButton;
  QWidget* refreshLamp;  // lit while the file is read
  QTimer* refreshTimer;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The place and height from ZOLT.INI, the layout and the title row.
  void startUp();
  void savePlace();
  // The button and the lamp at the bottom; the grid takes the rest.
  void fitToSize();
  void SetLamp(const QColor& color);
  // The lines a read of this opening brought (nothing: it failed).
  void TakeRead(std::optional<TextLines> lines);
  // The rows shown for the search text and the order, and the count line.
  void ShowRows();
  void paintRow(QPainter& painter, int column, int row, const BoardRow& cells, const QRect& rect);

  std::unique_ptr<Ui::PresenceBoard> ui_;
  BoardServices services_;
  std::vector<BoardRow> rows_;
  std::vector<std::size_t> shown_;  // data rows (indices of rows_ less one) in view order
  std::string searchText_;          // Shift-JIS
  BoardOrder order_;
  QColor lampColor_;
  // Each showing of the board is an opening of its own: a read that answers after the board
  // was closed and opened again is of the file as it was then, and is dropped.
  int opening_ = 0;
  int readOfOpening_ = -1;  // the opening whose read is out; -1 for none
  QEventLoop* quickWait_ = nullptr;
  std::unique_ptr<ShareWorker> share_;
};

}  // namespace zolt
