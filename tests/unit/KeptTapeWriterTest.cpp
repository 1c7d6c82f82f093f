// The journal's writer: the key's path hands each change over and goes on,
// the writer writes the changes in the order they came, all of them before
// the program ends, stops at the first that fails (told once), and a
// compaction while running keeps the changes it wrote or had queued
// meanwhile.
#include <gtest/gtest.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FirstLineCorrected.h"
#include "KeptRunText.h"
#include "KeptTape.h"
#include "SystemErrorText.h"
#include "Tape.h"
#include "TapeJournal.h"

namespace zumivo {
namespace {

namespace fs = std::filesystem;

using testing::Amounts;

std::string Amounts(const Tape& tape) {
  KeptRun run;
  for (std::size_t i = 0; i < tape.Size(); ++i) run.lines.push_back(tape[i]);
  return Amounts({run});
}

using testing::CorrectFirstLine;

// Where a thread of the journal's is held until the test lets it go on.
class Gate {
 public:
  // On the held thread: says it is here, and waits to be let go when wait.
  void Reach(bool wait = true) {
    std::unique_lock lock(mutex_);
    reached_ = true;
    changed_.notify_all();
    if (wait) changed_.wait(lock, [&] { return open_; });
  }
  void WaitReached() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return reached_; });
  }
  void Open() {
    const std::lock_guard lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool reached_ = false;
  bool open_ = false;
};

class KeptTapeWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zumivo-writer-XXXXXX";
    root_ = mkdtemp(pattern);
    folder_ = root_ + "/state/zumivo";
  }
  void TearDown() override { fs::remove_all(root_); }
  std::string Journal() const { return folder_ + "/" + KeptTape::kFileName; }
  static KeptTapeOptions At(std::int64_t when) {
    KeptTapeOptions options;
    options.startedAt = when;
    options.sync = false;
    return options;
  }
  RestoredTape RestoredNow() const { return KeptTape(folder_, At(900)).Open(); }

  std::string root_;
  std::string folder_;
};

// Changes queued behind a write that is held (a note, a correction, lines)
// reach the journal in the order they were made, every one of them, by the
// time the program has ended.
TEST_F(KeptTapeWriter, ChangesLandInTheirOrderAllOfThemByTheEnd) {
  Gate first;
  KeptTapeOptions options = At(100);
  options.writeFile = [&](int fd, const iovec* pieces, int count) {
    first.Reach();
    return ::writev(fd, pieces, count);
  };
  Tape tape;
  {
    KeptTape kept(folder_, options);
    ASSERT_EQ(kept.Open().error, "");
    kept.Follow(tape);
    tape.Append(1, TapeMark::Add);
    first.WaitReached();  // the writer holds the first line; the rest queue behind it
    for (int i = 2; i <= 300; ++i) {
      tape.Append(i, TapeMark::Add);
      if (i % 50 == 0) CorrectFirstLine(tape, 1000 + i);
    }
    tape.SetNote(7, "交通費");
    tape.Append(301, TapeMark::Subtract);
    first.Open();
  }
  const RestoredTape restored = RestoredNow();
  EXPECT_EQ(restored.damage, "");
  ASSERT_EQ(restored.runs.size(), 1u);
  EXPECT_EQ(Amounts(restored.runs), Amounts(tape));
  EXPECT_EQ(restored.runs[0].extras.at(7).note, "交通費");
}

// A large change (a tape opened from a file) and a key after it are handed
// over while the writer is held: both calls return, the journal has neither
// yet, and once let go it has both, in that order.
TEST_F(KeptTapeWriter, TheKeysPathDoesNotWaitForALargeWrite) {
  Gate writer;
  const std::thread::id keys = std::this_thread::get_id();
  std::atomic<bool> writtenOnTheKeysThread{false};
  KeptTapeOptions options = At(200);
  options.writeFile = [&](int fd, const iovec* pieces, int count) {
    const bool here = std::this_thread::get_id() == keys;
    if (here) writtenOnTheKeysThread = true;
    writer.Reach(!here);  // held, unless holding would hold the keys
    return ::writev(fd, pieces, count);
  };
  const KeptRun opened{150, std::vector<TapeLine>(200'000, {1.0, TapeMark::Add}), {}, "月末.txt"};
  Tape tape;
  KeptTape kept(folder_, options);
  ASSERT_EQ(kept.Open().error, "");
  kept.Follow(tape);
  const auto empty = fs::file_size(Journal());
  kept.KeepEarlierRecords(KeptTape::RecordsOf({opened}));
  kept.KeepSoon();
  tape.Append(3, TapeMark::Add);
  writer.WaitReached();
  EXPECT_FALSE(writtenOnTheKeysThread);
  EXPECT_EQ(fs::file_size(Journal()), empty);
  writer.Open();
  kept.KeepNow();
  const RestoredTape restored = RestoredNow();
  ASSERT_EQ(restored.runs.size(), 2u);
  EXPECT_EQ(restored.runs[0].label, "月末.txt");
  EXPECT_EQ(restored.runs[0].lines.size(), opened.lines.size());
  EXPECT_EQ(Amounts({restored.runs[1]}), " 3");
}

// The first write that fails stops the keeping: it is told once, nothing
// handed over after it is tried, and the journal ends with the last whole
// change before it (a change cut short is taken off again).
TEST_F(KeptTapeWriter, AFailedWriteIsToldOnceAndNothingAfterItIsWritten) {
  struct Case {
    const char* name;
    int failing;    // the write that fails, counted from 1 (the first holds the run)
    bool cutShort;  // it writes part of its bytes first
    const char* kept;
  } cases[] = {
      {"the first write refused", 1, false, ""},
      {"a later write refused", 4, false, " 1 2 3"},
      {"a later write cut short", 4, true, " 1 2 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    int writes = 0;
    bool failed = false;
    int triedAfter = 0;  // writes of later changes
    KeptTapeOptions options = At(100);
    options.writeFile = [&](int fd, const iovec* pieces, int count) -> ssize_t {
      if (failed) {
        ++triedAfter;
        errno = ENOSPC;
        return -1;
      }
      if (++writes < c.failing) return ::writev(fd, pieces, count);
      failed = true;
      if (c.cutShort) return ::write(fd, pieces[0].iov_base, pieces[0].iov_len / 2);
      errno = ENOSPC;
      return -1;
    };
    std::vector<std::string> told;
    Tape tape;
    KeptTape kept(folder_, options);
    ASSERT_EQ(kept.Open().error, "");
    kept.OnWriteStopped([&](const std::string& why) { told.push_back(why); });
    kept.Follow(tape);
    for (int i = 1; i <= 10; ++i) tape.Append(i, TapeMark::Add);
    kept.KeepNow();
    tape.Append(11, TapeMark::Add);
    kept.KeepNow();
    // The cut-short write's own rest is refused once; nothing after it.
    EXPECT_EQ(triedAfter, c.cutShort ? 1 : 0);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], kept.WriteError());
    EXPECT_NE(told[0].find(SystemErrorText(ENOSPC)), std::string::npos) << told[0];
    EXPECT_EQ(tape.Size(), 11u);
    const RestoredTape restored = RestoredNow();
    EXPECT_EQ(restored.damage, "");
    EXPECT_EQ(Amounts(restored.runs), c.kept);
  }
}

// A compaction while running, held after writing what was kept when it
// began, while more changes are written and more queue behind a held
// write: once put in place, the journal restores every line.
TEST_F(KeptTapeWriter, ACompactionWithChangesQueuedMeanwhileKeepsEveryLine) {
  Gate compacting, writing;
  std::atomic<bool> holdWrites{false}, putInPlace{false};
  KeptTapeOptions options = At(200);
  options.compactAbove = 1000;
  options.compactionStep = [&](CompactionStep step) {
    if (step == CompactionStep::Written) compacting.Reach();
    if (step == CompactionStep::FolderSynced) putInPlace = true;
  };
  options.writeFile = [&](int fd, const iovec* pieces, int count) {
    if (holdWrites) writing.Reach();
    return ::writev(fd, pieces, count);
  };
  Tape tape;
  {
    KeptTape kept(folder_, options);
    ASSERT_EQ(kept.Open().error, "");
    kept.Follow(tape);
    for (int i = 0; i < 200; ++i) tape.Append(i, TapeMark::Add);
    for (int i = 0; i < 4; ++i) CorrectFirstLine(tape, 1000 + i);
    compacting.WaitReached();
    // Written while the compaction is held: copied over when it is put in
    // place.
    for (int i = 0; i < 5; ++i) tape.Append(500 + i, TapeMark::Subtract);
    kept.KeepNow();
    // Queued behind a held write when the compaction is let go.
    holdWrites = true;
    tape.Append(600, TapeMark::Add);
    writing.WaitReached();
    holdWrites = false;
    for (int i = 1; i < 5; ++i) tape.Append(600 + i, TapeMark::Add);
    CorrectFirstLine(tape, 2000);
    compacting.Open();
    writing.Open();
    tape.Append(700, TapeMark::Add);
  }
  EXPECT_TRUE(putInPlace);
  const RestoredTape restored = RestoredNow();
  EXPECT_EQ(restored.damage, "");
  EXPECT_EQ(Amounts(restored.runs), Amounts(tape));
}

// A compaction while running whose rename cannot reach the disk with its
// folder: told once, as a failed write is, and nothing more is written.
TEST_F(KeptTapeWriter, AFailedFolderSyncOfACompactionWhileRunningIsTold) {
  KeptTapeOptions options = At(200);
  options.compactAbove = 1000;
  std::atomic<int> folderSyncs{0};
  options.syncFolder = [&](int) {
    ++folderSyncs;
    errno = EIO;
    return -1;
  };
  Tape tape;
  KeptTape kept(folder_, options);
  ASSERT_EQ(kept.Open().error, "");
  std::vector<std::string> told;
  kept.OnWriteStopped([&](const std::string& why) { told.push_back(why); });
  kept.Follow(tape);
  for (int i = 0; i < 200; ++i) tape.Append(i, TapeMark::Add);
  for (int i = 0; i < 4; ++i) CorrectFirstLine(tape, 1000 + i);
  kept.FinishCompaction();
  EXPECT_EQ(folderSyncs, 1);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0], kept.WriteError());
  EXPECT_NE(told[0].find(SystemErrorText(EIO)), std::string::npos) << told[0];
}

}  // namespace
}  // namespace zumivo
