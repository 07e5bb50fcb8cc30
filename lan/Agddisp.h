// The AGD board TForm3 (unit Agddisp): every line of the presence file as a row of handle,
// destination or status, and return time, re-read every 10 seconds while it is open.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "lan/agd_board.h"
#include "lan/background_call.h"
#include "lan/lan_services.h"
#include "platform/text_lines.h"

class QPainter;
class QPushButton;
class QTableWidget;
class QTimer;

namespace Ui {
class TForm3;
}

namespace zolt {

class TForm3 : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kDataRows = 100;
  static constexpr int kLitMs = 200;
  static constexpr int kDarkMs = 9800;
  // The window's height in ZOLT.INI is its outer height; the frame is taken as this much.
  static constexpr int kFrameAllowance = 27;

  explicit TForm3(BoardServices services, QWidget* parent = nullptr);
  // FormDestroy: the board's place goes to ZOLT.INI.
  ~TForm3() override;

  // AGD1Click from "BoardFile := FollowMeFile" on (the caller checks LAN operation and
  // pauses its own timer): the opening read, the lamp cycle, the board shown modally.
  void ShowBoard(const std::string& followMeFile);
  void RefreshBoard();
  void FillBoard();
  void AGDTimer1Timer();
  void AgdGrid1DrawCell(QPainter& painter, int column, int row, const QRect& rect);

  // The cells of a row (0: the title row).
  const BoardRow& Row(int row) const { return rows_.at(std::size_t(row)); }
  QColor LampColor() const { return lampColor_; }
  // A read of the file has not returned yet.
  bool ReadPending() const { return read_.Pending(); }

  std::string BoardFile;
  TextLines BoardLines;

  QTableWidget* AgdGrid1;
  QPushButton* BitBtn1;
  QWidget* Refresh1;
  QTimer* AGDTimer1;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  void FormDestroy();
  void FormResize();
  void SetLamp(const QColor& color);
  // Takes the result of the read when it is there; true when the read is over.
  bool CollectRead();

  std::unique_ptr<Ui::TForm3> ui_;
  BoardServices services_;
  std::array<BoardRow, kDataRows + 1> rows_;
  QColor lampColor_;
  BackgroundCall<std::optional<TextLines>> read_;
  std::string readFile_;  // the file the pending read is of
  QTimer* readPoll_;
};

}  // namespace zolt
