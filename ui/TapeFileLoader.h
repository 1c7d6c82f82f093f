// A tape file read in a thread of its own, so that a large one (millions of
// lines take seconds to parse) leaves the window taking keys meanwhile.
// The reading itself is calc's LoadTapeFile; this class runs it, tells its
// progress now and then, and hands the tape back on the window's thread.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "Separators.h"
#include "TapeFileText.h"
#include "UniqueFd.h"

namespace zumivo {

class TapeFileLoader final : public QObject {
  Q_OBJECT

 public:
  explicit TapeFileLoader(QObject* parent);
  ~TapeFileLoader() override;  // gives up a reading under way and waits for its thread

  // Starts reading the opened file (size bytes) named fileName; Loaded
  // follows, or Cancelled after Cancel.  Only one file at a time.  The
  // records for the kept tape are made only when kept.
  void Start(UniqueFd file, std::uint64_t size, const Separators& separators,
             const std::string& fileName, std::int64_t now, bool kept);
  // Gives the reading up; the tape is left as it was.
  void Cancel();
  bool IsLoading() const { return thread_.joinable(); }
  // The tape read, its runs named (NameOpenedRuns), once Loaded was
  // emitted; and their records for the kept tape, made in the thread too
  // (a million lines take a second).
  OpenedTape Take() { return std::move(*opened_); }
  std::string TakeRecords() { return std::move(records_); }

 signals:
  void Progress(std::uint64_t read, std::uint64_t size);
  void Loaded();
  void Cancelled();

 private:
  void Finished();

  std::thread thread_;
  std::atomic<bool> cancel_{false};
  std::atomic<std::uint64_t> read_{0};
  std::uint64_t size_ = 0;
  std::optional<OpenedTape> opened_;  // written by the thread, read after it ended
  std::string records_;
  QTimer ticks_;
};

}  // namespace zumivo
