// The AGD board with 1,000 lines: from a read's answer to the painted rows (the lines taken,
// rows split, shown rows and count line made, the visible rows painted), and a sort and a
// search, each against a bare QTableWidget that gets the same rows as items and paints them.
// Run on QT_QPA_PLATFORM=offscreen (set here unless given).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>
#include <cstdlib>

#include "lan/PresenceBoard.h"
#include "lan/agd_board.h"
#include "platform/sjis.h"

namespace {

zolt::TextLines OfficeLines(int generation) {
  zolt::TextLines lines;
  for (int i = 0; i < 1000; ++i) {
    // The test for ten comes first, so a sum such as 30, divisible by both, gives the status with
    // a time.
    const std::string status = (i + generation) % 10 == 0 ? zolt::Sjis("外出") + "@13:20"
                               : (i + generation) % 3 == 0
                                   ? zolt::Sjis("在席")
                                   : zolt::Sjis("会議室") + std::to_string(i % 7);
    lines.push_back("s" + std::to_string(1000 + i) + ":" + status);
  }
  return lines;
}

// Called before any widget is made, since widgets need a QApplication. The platform must be in the
// environment before the constructor reads it, and argc and argv are static because Qt keeps using
// them as long as the application lives.
QApplication& App() {
  static int argc = 1;
  static char name[] = "bench_BoardFill";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication app(argc, argv);
  return app;
}

struct Board {
  Board() : board(zolt::BoardServices{}) {
    board.resize(369, 478);
    board.show();
  }
  // Takes its lines by value, so a caller that passes a kept set pays for one copy of it within
  // the measured time.
  void Take(zolt::TextLines lines) {
    board.BoardLines = std::move(lines);
    board.FillBoard();
    // repaint() paints before it returns; update() would only queue the painting, and no event
    // loop runs here to carry it out.
    board.presenceGrid->viewport()->repaint();
  }
  zolt::PresenceBoard board;
};

struct BareTable {
  BareTable() : table(0, 3) {
    table.resize(329, 401);
    table.show();
  }
  void Take(const zolt::TextLines& lines) {
    // The rows must exist before setItem can place anything in them.
    table.setRowCount(int(lines.size()));
    for (int row = 0; row < int(lines.size()); ++row) {
      const zolt::BoardRow cells = zolt::SplitBoardLine(lines[std::size_t(row)]);
      const std::string* texts[] = {&cells.handle, &cells.status, &cells.returnTime};
      for (int column = 0; column < 3; ++column) {
        // The table owns its items and deletes the one it replaces, so a refill also pays for
        // freeing the old items.
        table.setItem(row, column, new QTableWidgetItem(zolt::QStringFromSjis(*texts[column])));
      }
    }
    table.viewport()->repaint();
  }
  QTableWidget table;
};

void BM_BoardAnswerToPaint(benchmark::State& state) {
  App();
  Board board;
  int generation = 0;
  const zolt::TextLines sets[] = {OfficeLines(0), OfficeLines(1)};
  // Starts with set 1 and then alternates, so no fill repeats the statuses of the one before.
  for (auto _ : state) board.Take(sets[++generation % 2]);
}
BENCHMARK(BM_BoardAnswerToPaint)->Unit(benchmark::kMicrosecond);

void BM_BareTableAnswerToPaint(benchmark::State& state) {
  App();
  BareTable bare;
  int generation = 0;
  const zolt::TextLines sets[] = {OfficeLines(0), OfficeLines(1)};
  for (auto _ : state) bare.Take(sets[++generation % 2]);
}
BENCHMARK(BM_BareTableAnswerToPaint)->Unit(benchmark::kMicrosecond);

void BM_BoardSortClick(benchmark::State& state) {
  App();
  Board board;
  board.Take(OfficeLines(0));
  int column = 0;
  for (auto _ : state) {
    board.board.onTitleClicked(column++ % 3);
    board.board.presenceGrid->viewport()->repaint();
  }
}
BENCHMARK(BM_BoardSortClick)->Unit(benchmark::kMicrosecond);

void BM_BareTableSort(benchmark::State& state) {
  App();
  BareTable bare;
  bare.Take(OfficeLines(0));
  int column = 0;
  for (auto _ : state) {
    // Six iterations cover each column in both orders: 0 up, 1 down, 2 up, 0 down, 1 up, 2 down.
    bare.table.sortItems(column % 3, column % 2 ? Qt::DescendingOrder : Qt::AscendingOrder);
    ++column;
    bare.table.viewport()->repaint();
  }
}
BENCHMARK(BM_BareTableSort)->Unit(benchmark::kMicrosecond);

void BM_BoardSearchKey(benchmark::State& state) {
  App();
  Board board;
  board.Take(OfficeLines(0));
  // The texts alternate because QLineEdit signals a change only when the text differs.
  const QString texts[] = {QStringLiteral("s15"), QString()};
  int i = 0;
  for (auto _ : state) {
    board.board.searchField->setText(texts[i++ % 2]);
    board.board.presenceGrid->viewport()->repaint();
  }
}
BENCHMARK(BM_BoardSearchKey)->Unit(benchmark::kMicrosecond);

void BM_BareTableSearch(benchmark::State& state) {
  App();
  BareTable bare;
  bare.Take(OfficeLines(0));
  const QString texts[] = {QStringLiteral("s15"), QString()};
  int i = 0;
  for (auto _ : state) {
    const QString& text = texts[i++ % 2];
    for (int row = 0; row < bare.table.rowCount(); ++row) {
      // Take has set an item in every cell, so item() is not null here. "s15" leaves the 100 rows
      // s1500 to s1599, and the empty text shows all 1,000 again.
      const bool found = text.isEmpty() || bare.table.item(row, 0)->text().contains(text) ||
                         bare.table.item(row, 1)->text().contains(text);
      bare.table.setRowHidden(row, !found);
    }
    bare.table.viewport()->repaint();
  }
}
BENCHMARK(BM_BareTableSearch)->Unit(benchmark::kMicrosecond);

}  // namespace
