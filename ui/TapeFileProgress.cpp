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
      cancel_(new QPushButton(QStringLiteral("中止"), this)) {
  setObjectName(QStringLiteral("TapeFileProgress1"));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(2, 0, 2, 0);
  layout->addWidget(text_, 1);
  layout->addWidget(bar_);
  layout->addWidget(cancel_);
  for (QWidget* part : {static_cast<QWidget*>(this), static_cast<QWidget*>(text_),
                        static_cast<QWidget*>(bar_), static_cast<QWidget*>(cancel_)})
    part->setFocusPolicy(Qt::NoFocus);
  bar_->setRange(0, 1000);
  bar_->setTextVisible(false);
  bar_->setMaximumWidth(120);
  cancel_->setAccessibleName(QStringLiteral("テープ ファイルを開くのを中止"));
  connect(cancel_, &QPushButton::clicked, this, &TapeFileProgress::CancelClicked);
  hide();
}

void TapeFileProgress::Started(const QString& fileName) {
  fileName_ = fileName;
  Advanced(0, 0);
  show();
  emit Changed();
}

void TapeFileProgress::Advanced(std::uint64_t read, std::uint64_t size) {
  const int permille =
      size == 0 ? 0 : static_cast<int>(std::min<std::uint64_t>(read, size) * 1000 / size);
  bar_->setValue(permille);
  const QString text =
      QStringLiteral("%1 を開いています（%2 %）").arg(fileName_).arg(permille / 10);
  text_->setText(text);
  setAccessibleName(text);
  bar_->setAccessibleName(text);
}

void TapeFileProgress::Ended() {
  hide();
  emit Changed();
}

}  // namespace zumivo
