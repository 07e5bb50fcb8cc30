// The about box "=ZOLT= バージョン情報".
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace zolt {

class AboutBox : public QDialog {
  Q_OBJECT
 public:
  explicit AboutBox(QWidget* parent = nullptr);
  ~AboutBox() override;

  QLabel* logoPicture;
  QLabel* productNameLabel;
  QLabel* versionLabel;
  QLabel* descriptionLabel;
  QLabel* platformLabel;
  QPushButton* okButton;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace zolt
