// The kept tape on disk: restores the tape of earlier runs at start, then
// writes every change to the live tape to the journal as it happens (see
// TapeJournal.h for the format).
//
// Each change is handed to a thread of the journal's own, the writer, which
// writes it with one writev(2), in the order the changes came: the key's own
// path only makes the records and moves them over, so that keeping a tape
// opened from a file (85 MB of records for five million lines) does not
// hold the window.  Once the writer's write returns the kernel has the
// bytes, so a crash, SIGKILL or the display server going away loses nothing
// written.  A SIGKILL in the middle of a write can leave its first pages
// written: the next start drops the record they cut short (no line of it
// was whole) and reads on as if that write had not begun.  A second thread then calls
// fdatasync as soon as there is something new, so that a power cut loses
// at most the lines keyed during the last sync (a few milliseconds: the
// line being written).  The sync stays out of the writer's way because it
// can take 5 ms on a busy disk and far longer on a spinning one
// (bench/journal_bench.cpp measures both ways).
#pragma once

#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "TapeJournal.h"
#include "TapeObserver.h"
#include "UniqueFd.h"

namespace zumivo {

class Tape;

// The steps of a compaction, in order: the compacted journal written to
// tape.journal.new, synced, renamed over the journal, the folder synced.
enum class CompactionStep { Written, Synced, Renamed, FolderSynced };

struct KeptTapeOptions {
  std::int64_t startedAt = 0;  // this run's start, seconds since 1970 (UTC)
  // Past this size a journal is rewritten at start, when rewriting would at
  // least halve it (cleared and corrected lines dropped).
  std::uint64_t compactAbove = 4u << 20;
  bool sync = true;  // fdatasync after each change, in the background
  // A larger journal is not read: it is put aside whole, by renaming, and a
  // new one begun.  A million-line tape keeps about 18 MB; this is 72 times
  // that.  Its lines would take about 1.2 GB of memory, more than a desktop
  // can spare one program, and more than years of keying by hand.
  std::uint64_t largestJournal = 1300u << 20;
  // Called as the journal is read, with how far the reading is and where
  // it ends: it is read twice, once to check every record and find where
  // each run lies, then for the runs' lines, the newest run first.
  std::function<void(std::uint64_t read, std::uint64_t size)> reading;
  // How a change and the folder reach the disk: fdatasync(2) and fsync(2),
  // each returning 0 when done.
  std::function<int(int fd)> syncFile = ::fdatasync;
  std::function<int(int fd)> syncFolder = ::fsync;
  // How the writer writes the journal's records: writev(2), returning how
  // many bytes it wrote or -1 (errno set).
  std::function<ssize_t(int fd, const iovec* pieces, int count)> writeFile = ::writev;
  // Told after each step of a compaction (at start or while running), so
  // that a test can end the program there.
  std::function<void(CompactionStep)> compactionStep;
};

// Why this run's tape is not being kept.
enum class NotKept {
  No,            // it is kept
  CannotOpen,    // the folder or the journal could not be made or opened
  Refused,       // a link, a stranger's file or folder, or not a file, at their names
  CannotRead,    // reading the journal failed
  CannotWrite,   // writing or syncing the journal failed
  NewerVersion,  // a newer version of the program wrote the journal
  AnotherCopy,   // another running copy of the program keeps the tape
  OutOfMemory,   // the memory ran out while the journal was read
};

// What the journal held at start.
struct RestoredTape {
  std::vector<KeptRun> runs;  // the earlier runs, oldest first
  std::string damage;         // why part of the journal could not be read
  std::string asidePath;      // where that part was kept; "" when none
  NotKept notKept = NotKept::No;
  std::string error;  // the details of why the tape cannot be kept; "" when it is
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
  // is copied into a file next to the journal and the journal cut to its
  // sound part; a journal too large to read is renamed aside whole.  When
  // another running copy of the program keeps the tape, or a newer version
  // wrote it, its runs are read but nothing is written.
  RestoredTape Open();
  // The same, with each earlier run handed to shown as soon as it is read,
  // the newest first (restored.runs stays empty): twenty million kept
  // lines take seconds to read, and the newest are the ones looked for.
  RestoredTape Open(const std::function<void(KeptRun)>& shown);
  // From now on every change to tape is kept, and the lines it holds
  // already are kept now.  tape must outlive this.
  void Follow(Tape& tape);
  // Earlier runs shown again above this run's lines (a clear undone, a tape
  // opened) are kept again, in front of this run's lines.  They are written
  // with the tape's next change and in the same write as this run's lines,
  // so that no crash finds the one without the other: undoing a clear
  // brings the cleared lines back right after; KeepSoon hands them to the
  // writer at once, KeepNow writes them at once.
  void KeepEarlierRuns(const std::vector<KeptRun>& runs) { KeepEarlierRecords(RecordsOf(runs)); }
  // The same with the runs' records made beforehand (RecordsOf), which a
  // large tape opened from a file has made in the background.
  void KeepEarlierRecords(std::string records);
  static std::string RecordsOf(const std::vector<KeptRun>& runs);
  // The earlier runs waiting are handed to the writer now; returns at once.
  void KeepSoon();
  // Everything handed over so far, and the earlier runs waiting, written
  // when this returns.
  void KeepNow();
  // Why writing stopped ("" while every change was kept): a write or its
  // sync failed.  Known once the failing write was tried (KeepNow).
  std::string WriteError() const;
  // told(why) is called once, on the writer's thread, when a write fails
  // (a full disk, the file system gone read-only or away, the journal
  // removed) and keeping stops; nothing handed over after it is written,
  // and the tape itself goes on.
  void OnWriteStopped(std::function<void(const std::string&)> told);
  std::string JournalPath() const { return folder_ + "/" + kFileName; }
  // Everything handed over is written, and a compaction under way in the
  // background is waited for and put in place now (otherwise the write
  // after it is done does it).
  void FinishCompaction();

 private:
  void LinesAppended(std::size_t from) override;
  void LinesReplaced(std::size_t from, std::size_t oldSize) override;
  void NoteChanged(std::size_t line) override;
  void Cleared() override;
  void AppendLines(std::string& records, std::size_t from) const;
  // Hands records to the writer, after the earlier runs waiting and this
  // run's record when they are due.
  void Write(std::string records);
  // One change as the writer writes it: its pieces in one writev(2), and
  // what the tape holds then in a fresh journal (0: no compaction wanted).
  struct Change {
    std::vector<std::string> pieces;
    std::uint64_t held = 0;
  };
  // The writer: writes the changes handed over, in order, until closed,
  // then puts a compaction under way in place.
  void WriteWhileOpen();
  void WriteChange(Change& change);
  void StopWriting(std::string why);
  // Waits until the writer has written everything handed over so far and,
  // when compaction, put a compaction under way in place.
  void WaitWritten(bool compaction);
  void SyncWhileOpen();
  RestoredTape Restore(const std::function<void(KeptRun)>& shown);
  // Checks every record of the journal and finds where each run lies; when
  // asked, puts a damaged rest aside and takes off a write cut short.  False
  // when reading or changing the journal failed; restored then says why, and
  // spans holds the runs found.
  bool FindRuns(RestoredTape& restored, bool& newer, bool putAside,
                std::vector<KeptRunSpan>& spans);
  bool PutAside(RestoredTape& restored, std::uint64_t from, std::uint64_t size);
  // Reads the runs found, the newest first, and hands each to shown; false
  // (restored saying why) when reading failed.
  bool ShowRuns(RestoredTape& restored, const std::vector<KeptRunSpan>& spans,
                const std::function<void(KeptRun)>& shown);
  // One run read from its place in the journal; told(n): n more bytes read.
  // Nothing when reading failed or the place holds no whole run.
  std::optional<KeptRun> ReadRun(const KeptRunSpan& span,
                                 const std::function<void(std::uint64_t)>& told = {});
  // The journal rewritten with just the runs found, read one at a time.
  bool Compact(const std::vector<KeptRunSpan>& spans);
  // The compacted journal, written to the .new file by write(fd), synced;
  // an empty descriptor when that failed.
  UniqueFd WriteCompacted(const std::function<bool(int fd)>& write);
  bool ReplaceJournal(UniqueFd& compacted);
  void Step(CompactionStep step) const {
    if (options_.compactionStep) options_.compactionStep(step);
  }
  // While running, on the writer's thread after each write: once replaced
  // and cleared lines make the journal more than twice what a fresh one of
  // the same tape would take (held), a thread rewrites what was written so
  // far; the writer, after the write that finds it done, copies over what
  // it wrote meanwhile and puts the new journal in place.
  void CompactWhenWorthIt(std::uint64_t held);
  void PutCompactionInPlace();
  struct Compacted {
    UniqueFd file;           // the .new file, synced; empty: nothing to put in place
    std::uint64_t from = 0;  // the old journal's bytes it stands for
    std::uint64_t size = 0;  // its own size
  };
  Compacted CompactUpTo(int journal, std::uint64_t upTo);

  std::string folder_;
  KeptTapeOptions options_;
  UniqueFd folderFd_;
  std::uint64_t journalSize_ = 0;  // as found at start, for the reading's progress
  // The journal: written, and replaced by a compaction, on the writer's
  // thread only once it runs; read by the syncer under syncMutex_.
  UniqueFd fd_;
  // The window's side (the thread that changes the tape):
  std::atomic<bool> keeping_{false};  // Open made the journal ready and the writer runs
  bool runWritten_ = false;           // this run's record handed over
  Tape* tape_ = nullptr;
  std::string waiting_;             // earlier runs' records, to go before this run's lines
  std::uint64_t earlierBytes_ = 0;  // what the earlier runs take in a fresh journal
  // Handed over to the writer, under writeMutex_.
  mutable std::mutex writeMutex_;
  std::condition_variable changed_;  // a change queued, closing or a finish asked for
  std::condition_variable written_;  // the queue worked through
  std::deque<Change> queue_;
  bool writing_ = false;        // the writer has taken a change and not yet written it
  bool finishWanted_ = false;   // a compaction to be put in place once the queue is empty
  bool closingWriter_ = false;  // the queue is worked through, then the writer ends
  std::string writeError_;      // set once, by the writer
  std::function<void(const std::string&)> writeStopped_;
  std::thread writer_;
  // The writer's own:
  std::uint64_t keptBytes_ = 0;  // the journal's size on disk after the last whole write
  // The background sync: set when a write awaits its fdatasync.
  std::mutex syncMutex_;
  std::condition_variable syncWanted_;
  bool unsynced_ = false;
  bool closing_ = false;
  std::string syncError_;  // why a sync failed; told with the next change
  bool syncing_ = false;   // the syncer is syncing fd_, which stays open meanwhile
  std::condition_variable syncIdle_;
  std::thread syncer_;
  // The compaction while running, started and put in place by the writer.
  std::uint64_t compactAgainAbove_ = 0;  // after one that was not worth it
  std::thread compactor_;
  std::atomic<bool> compacted_{false};
  Compacted compaction_;  // the thread's result, once compacted_
};

}  // namespace zumivo
