// The line at the window's foot that shows a tape file being opened: its
// name, how much is read, and 中止 to give it up (or the kept tape being
// read at start, which has nothing to give up); then, when the reading
// ends with something to say (a line that is no tape, figures that do not
// add up), that, with 閉じる.  The reading ends while the user may be
// keying, and a box would take the keys: this line takes no focus, so every
// key (Escape too) stays with the display; its buttons are clicked, or
// pressed through the accessibility tree.  Its text is its accessible name.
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
  // The kept tape read so far; shown until Ended.
  void ReadingKeptTape(std::uint64_t read, std::uint64_t size);
  void Ended();
  // The reading has ended, and this is what the user should know of it:
  // shown until 閉じる or the next opening.
  void Told(const QString& text);

  QPushButton* CancelButton() const { return cancel_; }
  QPushButton* CloseButton() const { return close_; }
  QString Text() const;

 signals:
  void CancelClicked();
  void Changed();  // shown or hidden

 private:
  QLabel* text_;
  QProgressBar* bar_;
  QPushButton* cancel_;
  QPushButton* close_;
  QString doing_;  // what is being read, before how much of it
};

}  // namespace zumivo
