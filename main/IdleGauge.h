// The idle gauge along the bottom of the main window: navy on the button face, no text,
// no border.
#pragma once

#include <QProgressBar>

namespace zolt {

class IdleGauge : public QProgressBar {
  Q_OBJECT
 public:
  explicit IdleGauge(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace zolt
