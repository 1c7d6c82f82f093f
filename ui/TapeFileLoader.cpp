#include "TapeFileLoader.h"

#include "KeptTape.h"
#include "TapeFileLoad.h"

namespace zumivo {

TapeFileLoader::TapeFileLoader(QObject* parent) : QObject(parent) {
  // The progress is looked at ten times a second rather than told for each
  // piece read: a piece takes a few milliseconds, and a signal for each
  // would fill the window's queue with repaints.
  ticks_.setInterval(100);
  connect(&ticks_, &QTimer::timeout, this, [this] { emit Progress(read_.load(), size_); });
}

TapeFileLoader::~TapeFileLoader() {
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

void TapeFileLoader::Start(UniqueFd file, std::uint64_t size, const Separators& separators,
                           const std::string& fileName, std::int64_t now, bool kept) {
  if (IsLoading()) return;
  cancel_ = false;
  read_ = 0;
  size_ = size;
  opened_.reset();
  records_.clear();
  thread_ = std::thread([this, file = std::move(file), size, separators, fileName, now, kept] {
    opened_ = LoadTapeFile(file.Get(), size, separators, cancel_, read_);
    if (opened_->refusal.empty() && !cancel_) {
      NameOpenedRuns(*opened_, fileName, now);
      if (kept) records_ = KeptTape::RecordsOf(opened_->runs);
    }
    QMetaObject::invokeMethod(this, &TapeFileLoader::Finished, Qt::QueuedConnection);
  });
  ticks_.start();
  emit Progress(0, size_);
}

void TapeFileLoader::Cancel() {
  cancel_ = true;
}

void TapeFileLoader::Finished() {
  ticks_.stop();
  thread_.join();
  if (cancel_) {
    opened_.reset();
    records_.clear();
    emit Cancelled();
  } else {
    emit Loaded();
  }
}

}  // namespace zumivo
