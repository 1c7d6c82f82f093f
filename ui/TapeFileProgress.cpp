/*
 * Shows one line of text with a bar and two buttons, and switches it between reading and telling.
 * Started or ReadingKeptTape sets what is being read, Advanced adds how much to it, and Told swaps
 * the bar for a closing message. Showing or hiding the line emits Changed, while Advanced alone
 * does not.
 */
#include "TapeFileProgress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace zumivo {

TapeFileProgress::TapeFileProgress(QWidget* parent)
    : QWidget(parent),
      text_(new QLabel(this)),
      bar_(new QProgressBar(this)),
      cancel_(new QPushButton(QStringLiteral("中止"), this)),
      close_(new QPushButton(QStringLiteral("閉じる"), this)) {
  setObjectName(QStringLiteral("TapeFileProgress1"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->addWidget(text_, 1);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  layout->addWidget(close_);
  for (QWidget* part :
       {static_cast<QWidget*>(this), static_cast<QWidget*>(text_), static_cast<QWidget*>(bar_),
        static_cast<QWidget*>(cancel_), static_cast<QWidget*>(close_)})
    part->setFocusPolicy(Qt::NoFocus);
  // What the reading found can run to several lines: wrapped, never cut.
  text_->setWordWrap(true);
  text_->setTextFormat(Qt::PlainText);  // a file's name is no markup
  text_->setTextInteractionFlags(Qt::NoTextInteraction);
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  bar_->setMaximumWidth(120);
  cancel_->setAccessibleName(QStringLiteral("テープ ファイルを開くのを中止"));
  connect(cancel_, &QPushButton::clicked, this, &TapeFileProgress::CancelClicked);
  close_->setAccessibleName(QStringLiteral("テープ ファイルについての知らせを閉じる"));
  connect(close_, &QPushButton::clicked, this, &TapeFileProgress::Ended);
  // Hidden explicitly, the line stays so when its parent is shown, and ReadingKeptTape's isHidden
  // test holds at first.
  hide();
}

void TapeFileProgress::Started(const QString& fileName) {
  doing_ = QStringLiteral("%1 を開いています").arg(fileName);
  Advanced(0, 0);
  bar_->show();
  cancel_->show();
  close_->hide();
  show();
  emit Changed();
}

void TapeFileProgress::Advanced(std::uint64_t read, std::uint64_t size) {
  // A size of 0 gives 0 rather than a division by zero, and read is capped at size: 1,500 of 4,000
  // gives 375, told as 37 %.
  const int permille =
      size == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(read, size) * 1000 / size);
  bar_->setValue(permille);
  // arg fills the literal alone, so a "%1" in a file's name within doing_ stays as it is.
  const QString text = doing_ + QStringLiteral("（%1 %）").arg(permille / 10);
  text_->setText(text);
  setAccessibleName(text);
  bar_->setAccessibleName(text);
}

void TapeFileProgress::ReadingKeptTape(std::uint64_t read, std::uint64_t size) {
  doing_ = QStringLiteral("保存されたテープを読んでいます");
  Advanced(read, size);
  // Later calls end here, so Changed is emitted once, not at each tick.
  if (!isHidden()) return;
  bar_->show();
  cancel_->hide();
  close_->hide();
  show();
  emit Changed();
}

void TapeFileProgress::Ended() {
  hide();
  emit Changed();
}

// Shows the line itself, as it may follow Ended.
void TapeFileProgress::Told(const QString& text) {
  text_->setText(text);
  setAccessibleName(text);
  bar_->hide();
  cancel_->hide();
  close_->show();
  show();
  emit Changed();
}

QString TapeFileProgress::Text() const {
  return text_->text();
}

}  // namespace zumivo
