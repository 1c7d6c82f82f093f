// The line at the window's foot that shows a tape file being opened: its
// name, how much is read, and 中止 to give it up.  It takes no focus, so
// every key (Escape too) stays with the display; 中止 is clicked, or pressed
// through the accessibility tree.  Its text is its accessible name.
#pragma once

#include <QWidget>
#include <cstdint>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zumivo {

class TapeFileProgress final : public QWidget {
  Q_OBJECT

 public:
  explicit TapeFileProgress(QWidget* parent);

  void Started(const QString& fileName);
  void Advanced(std::uint64_t read, std::uint64_t size);
  void Ended();

  QPushButton* CancelButton() const { return cancel_; }

 signals:
  void CancelClicked();
  void Changed();  // shown or hidden

 private:
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QString fileName_;
};

}  // namespace zumivo
