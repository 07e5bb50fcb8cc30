#include "widgets/FileDialogFit.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <vector>

namespace zolt {
namespace {

// The widest entry of a list, with the list's frame and scroll bar.
int SidebarNeeds(const QListView& sidebar) {
  const QAbstractItemModel* model = sidebar.model();
  if (!model) return 0;
  int widest = 0;
  for (int row = 0; row < model->rowCount(sidebar.rootIndex()); ++row) {
    widest = std::max(widest, sidebar.sizeHintForIndex(model->index(row, 0)).width());
  }
  const QScrollBar* bar = sidebar.verticalScrollBar();
  return widest + 2 * sidebar.frameWidth() + (bar->isVisible() ? bar->width() : 0);
}

// Each column's header and the entries now listed; 0 for a hidden column.
std::vector<int> ColumnNeeds(const QTreeView& list) {
  const QHeaderView* header = list.header();
  std::vector<int> needs(header->count(), 0);
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column)) continue;
    needs[column] = std::max(header->sectionSizeHint(column),
                             static_cast<const QAbstractItemView&>(list).sizeHintForColumn(column));
  }
  return needs;
}

class FileDialogFitter : public QObject {
 public:
  explicit FileDialogFitter(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog) {
    dialog.installEventFilter(this);
    if (auto* model = dialog.findChild<QFileSystemModel*>()) {
      // The listing and each file's size, type and date come from a thread, after the showing.
      connect(model, &QFileSystemModel::directoryLoaded, this, &FileDialogFitter::fitSoon);
      connect(model, &QAbstractItemModel::rowsInserted, this, &FileDialogFitter::fitSoon);
      connect(model, &QAbstractItemModel::dataChanged, this, &FileDialogFitter::fitSoon);
      connect(model, &QAbstractItemModel::layoutChanged, this, &FileDialogFitter::fitSoon);
    }
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // Before QDialog's own show handling, which centres the dialog by its size.
    if (watched == &dialog_ && event->type() == QEvent::Show) fit();
    return false;
  }

 private:
  void fitSoon() {
    if (pending_ || !dialog_.isVisible()) return;
    pending_ = true;
    QTimer::singleShot(0, this, [this] {
      pending_ = false;
      if (dialog_.isVisible()) fit();
    });
  }

  void fit() {
    auto* sidebar = dialog_.findChild<QListView*>(QStringLiteral("sidebar"));
    auto* splitter = dialog_.findChild<QSplitter*>(QStringLiteral("splitter"));
    auto* list = dialog_.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!sidebar || !splitter || !list || splitter->count() < 2) return;

    const int sidebarNeeds = sidebar->isVisible() ? SidebarNeeds(*sidebar) : 0;
    const int sidebarShort = std::max(0, sidebarNeeds - splitter->sizes().at(0));
    // What each column is to have: no less than now (the user may have widened it), the
    // stretched last one what its texts need.
    const QHeaderView* header = list->header();
    std::vector<int> widths = ColumnNeeds(*list);
    const int last = static_cast<int>(widths.size()) - 1;
    const bool stretchLast = header->stretchLastSection();
    for (int column = 0; column <= last; ++column) {
      if (column == last && stretchLast) continue;
      if (!header->isSectionHidden(column)) {
        widths[column] = std::max(widths[column], header->sectionSize(column));
      }
    }
    const int listWidth = std::accumulate(widths.begin(), widths.end(), 0);

    // The dialog grows by what the sidebar and the columns lack, within the screen and until
    // the user gives it a size of their own.
    const bool userSized = fittedSize_.isValid() && dialog_.size() != fittedSize_;
    if (!userSized && dialog_.screen()) {
      const QRect area = dialog_.screen()->availableGeometry();
      const int frame = dialog_.frameGeometry().width() - dialog_.width();
      const int widest = std::min(dialog_.maximumWidth(), area.width() - frame);
      const int listShort = std::max(0, listWidth - list->viewport()->width());
      const int grow = std::min(sidebarShort + listShort, widest - dialog_.width());
      if (grow > 0) {
        dialog_.resize(dialog_.width() + grow, dialog_.height());
        if (dialog_.isVisible()) keepOnScreen(area);
      }
    }
    if (sidebarShort > 0) {
      QList<int> sizes = splitter->sizes();
      const int total = std::accumulate(sizes.begin(), sizes.end(), 0);
      sizes[0] = sidebarNeeds;
      sizes[1] = std::max(0, total - sidebarNeeds - (sizes.size() > 2 ? sizes[2] : 0));
      splitter->setSizes(sizes);
    }
    // Where the screen is too narrow, the name column gives way: a name too long for the
    // screen is the one text that may still be cut.
    if (last < 0) return;
    const int room = list->viewport()->width();
    if (listWidth > room) {
      widths[0] = std::max(header->minimumSectionSize(), widths[0] - (listWidth - room));
    }
    for (int column = 0; column <= last; ++column) {
      if (column == last && stretchLast) continue;  // it takes the rest
      if (!header->isSectionHidden(column) && header->sectionSize(column) != widths[column]) {
        list->header()->resizeSection(column, widths[column]);
      }
    }
    fittedSize_ = dialog_.size();
  }

  void keepOnScreen(const QRect& area) {
    const QRect frame = dialog_.frameGeometry();
    const int left =
        std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    if (left != frame.left()) dialog_.move(left, frame.top());
  }

  QFileDialog& dialog_;
  QSize fittedSize_;
  bool pending_ = false;
};

}  // namespace

void FitFileDialogToTexts(QFileDialog& dialog) {
  new FileDialogFitter(dialog);
}

}  // namespace zolt
