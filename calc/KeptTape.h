// The kept tape on disk: restores the tape of earlier runs at start, then
// writes every change to the live tape to the journal as it happens (see
// TapeJournal.h for the format).
//
// Each change is one write(2) followed by fdatasync: a crash or SIGKILL
// loses nothing (the kernel has the bytes once write returns), and a power
// cut loses at most the line being written.  The sync costs the key well
// under a millisecond on a local disk (bench/journal_bench.cpp measures it),
// far below what a user can see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TapeJournal.h"
#include "TapeObserver.h"

namespace zumivo {

class Tape;

struct KeptTapeOptions {
  std::int64_t startedAt = 0;  // this run's start, seconds since 1970 (UTC)
  // Past this size a journal is rewritten at start, when rewriting would at
  // least halve it (cleared and corrected lines dropped).
  std::uint64_t compactAbove = 4u << 20;
  bool sync = true;  // fdatasync after each change
};

// What the journal held at start.
struct RestoredTape {
  std::vector<KeptRun> runs;  // the earlier runs, oldest first
  std::string damage;         // why part of the journal could not be read
  std::string asidePath;      // where that part was kept; "" when none
  std::string error;          // why the tape cannot be kept; "" when it is
};

class KeptTape final : private TapeObserver {
 public:
  // The journal file inside folder.
  static constexpr const char* kFileName = "tape.journal";

  explicit KeptTape(std::string folder, KeptTapeOptions options = {});
  ~KeptTape() override;
  KeptTape(const KeptTape&) = delete;
  KeptTape& operator=(const KeptTape&) = delete;

  // Creates the folder (0700) and the journal (0600) when missing, reads the
  // earlier runs and makes the journal ready for this run.  A damaged rest
  // is moved into a file next to the journal and the journal cut to its
  // sound part.  When another running copy of the program keeps the tape,
  // its runs are read but this run is not kept.
  RestoredTape Open();
  // From now on every change to tape is kept.  tape must outlive this.
  void Follow(Tape& tape);
  // Why writing stopped ("" while every change was kept).
  const std::string& WriteError() const { return writeError_; }
  std::string JournalPath() const { return folder_ + "/" + kFileName; }

 private:
  void LinesAppended(std::size_t from) override;
  void LinesReplaced(std::size_t from, std::size_t oldSize) override;
  void NoteChanged(std::size_t line) override;
  void Cleared() override;
  void AppendLines(std::string& records, std::size_t from) const;
  void Write(std::string records);

  std::string folder_;
  KeptTapeOptions options_;
  int fd_ = -1;
  bool runWritten_ = false;
  Tape* tape_ = nullptr;
  std::string writeError_;
};

}  // namespace zumivo
