// The kept tape's files on a hostile or failing disk: nothing is written
// through a link or into a stranger's file, whatever stops the tape being
// kept says why, a journal too large to read is renamed aside whole, a
// newer version's journal is left as it is, and the journal's writes are
// synced and their syncs checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <new>
#include <string>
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

class KeptTapeFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zumivo-files-XXXXXX";
    root_ = mkdtemp(pattern);
    folder_ = root_ + "/state/zumivo";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions(root_, fs::perms::owner_all, ignored);
    fs::remove_all(root_, ignored);
  }
  std::string Journal() const { return folder_ + "/" + KeptTape::kFileName; }
  static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  static void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static KeptTapeOptions At(std::int64_t when) {
    KeptTapeOptions options;
    options.startedAt = when;
    return options;
  }
  // Keeps a run of the given amounts, as a whole earlier start.
  void KeepRun(std::int64_t when, std::vector<double> amounts) const {
    Tape tape;
    KeptTape kept(folder_, At(when));
    EXPECT_EQ(kept.Open().error, "");
    kept.Follow(tape);
    for (const double amount : amounts) tape.Append(amount, TapeMark::Add);
  }
  // What a start restores now, and whether it keeps its own line.
  std::string RestoredNow(std::int64_t when) const {
    KeptTape kept(folder_, At(when));
    return Amounts(kept.Open().runs);
  }

  std::string root_;
  std::string folder_;
};

// Whatever sits at the folder's or the journal's name and is not the user's
// own plain folder or file is refused and left exactly as it was, and the
// start says why; the earlier runs it could read are still shown.
TEST_F(KeptTapeFiles, ALinkOrAStrangersFileIsRefusedAndLeftUntouched) {
  const std::string victim = root_ + "/precious.txt";
  const std::string elsewhere = root_ + "/elsewhere";
  struct Case {
    const char* name;
    std::function<void(const std::string& folder, const std::string& journal)> plant;
    NotKept expected;
  } cases[] = {
      {"the journal a link to a file",
       [&](auto&, auto& journal) { fs::create_symlink(victim, journal); }, NotKept::Refused},
      {"the journal a dangling link",
       [&](auto&, auto& journal) { fs::create_symlink(root_ + "/nothing", journal); },
       NotKept::Refused},
      {"the journal a second name of a file",
       [&](auto&, auto& journal) { fs::create_hard_link(victim, journal); }, NotKept::Refused},
      {"the journal a FIFO",
       [&](auto&, auto& journal) { ASSERT_EQ(mkfifo(journal.c_str(), 0600), 0); },
       NotKept::Refused},
      {"the journal a folder", [&](auto&, auto& journal) { fs::create_directory(journal); },
       NotKept::CannotOpen},
      {"the journal a stranger's",
       [&](auto&, auto& journal) {
         WriteFile(journal, std::string(kJournalMagic));
         ASSERT_EQ(chown(journal.c_str(), 65534, 65534), 0);
       },
       NotKept::Refused},
      {"the folder a link to another",
       [&](auto& folder, auto&) {
         fs::remove(folder);
         fs::create_directory(elsewhere);
         fs::permissions(elsewhere, fs::perms::owner_all | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read |
                                        fs::perms::others_exec);
         fs::create_symlink(elsewhere, folder);
       },
       NotKept::Refused},
      {"the folder open to others",
       [&](auto& folder, auto&) {
         fs::permissions(folder, fs::perms::group_read | fs::perms::group_exec,
                         fs::perm_options::add);
       },
       NotKept::Refused},
      {"the folder a stranger's",
       [&](auto& folder, auto&) { ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0); },
       NotKept::Refused},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ + "/state");
    fs::remove_all(elsewhere);
    WriteFile(victim, "precious\n");
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);
    c.plant(folder_, Journal());
    const auto listing = [&] {
      std::string names;
      for (const std::string& dir : {root_, root_ + "/state", folder_}) {
        std::error_code ignored;
        for (const auto& entry : fs::directory_iterator(dir, ignored))
          names += entry.path().string() + " " +
                   std::to_string(static_cast<int>(entry.symlink_status().permissions())) + "\n";
      }
      return names;
    };
    const std::string before = listing();
    Tape tape;
    KeptTape kept(folder_, At(100));
    const RestoredTape restored = kept.Open();
    EXPECT_EQ(restored.notKept, c.expected);
    EXPECT_NE(restored.error, "");
    kept.Follow(tape);
    tape.Append(5, TapeMark::Add);
    EXPECT_EQ(ReadFile(victim), "precious\n");
    EXPECT_EQ(listing(), before);
    EXPECT_NE(kept.WriteError(), "x");  // written nowhere, and no crash
  }
}

// The leftovers of an earlier start (a compaction's new file, a damaged
// part kept aside) are never written through either.
TEST_F(KeptTapeFiles, ACompactionOrADamagedPartDoesNotWriteThroughALink) {
  const std::string victim = root_ + "/precious.txt";
  WriteFile(victim, "precious\n");
  {
    KeptTapeOptions options = At(100);
    options.sync = false;
    Tape tape;
    KeptTape kept(folder_, options);
    kept.Open();
    kept.Follow(tape);
    for (int i = 0; i < 100; ++i) tape.Append(i, TapeMark::Add);
    tape.Clear();
    tape.Append(7, TapeMark::Add);
  }
  fs::create_symlink(victim, Journal() + ".new");
  fs::create_symlink(victim, Journal() + ".damaged-200");
  WriteFile(Journal(), ReadFile(Journal()) + "garbage!!");
  KeptTapeOptions options = At(200);
  options.compactAbove = 100;
  KeptTape kept(folder_, options);
  const RestoredTape restored = kept.Open();
  EXPECT_EQ(restored.notKept, NotKept::No) << restored.error;
  EXPECT_EQ(Amounts(restored.runs), " 7");
  EXPECT_EQ(restored.asidePath, Journal() + ".damaged-200-1");
  EXPECT_EQ(ReadFile(restored.asidePath), "garbage!!");
  EXPECT_EQ(fs::status(restored.asidePath).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(ReadFile(victim), "precious\n");
  EXPECT_TRUE(fs::is_symlink(Journal() + ".damaged-200"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(Journal() + ".new")));
  EXPECT_LT(fs::file_size(Journal()), 100u);
}

// A newer version's journal is read as far as its records are known here,
// and neither changed nor written to.
TEST_F(KeptTapeFiles, ANewerJournalIsLeftAsItIsAndItsRunsShown) {
  KeepRun(100, {1, 2});
  std::string newer = ReadFile(Journal());
  newer[7] = '\x03';
  newer += std::string("\x09\x02\0\0\0zz\0\0\0\0", 11);  // a kind this version does not know
  WriteFile(Journal(), newer);
  Tape tape;
  KeptTape kept(folder_, At(200));
  const RestoredTape restored = kept.Open();
  EXPECT_EQ(restored.notKept, NotKept::NewerVersion);
  EXPECT_EQ(restored.damage, "");
  EXPECT_EQ(Amounts(restored.runs), " 1 2");
  kept.Follow(tape);
  tape.Append(3, TapeMark::Add);
  EXPECT_EQ(ReadFile(Journal()), newer);
  EXPECT_EQ(fs::directory_iterator(folder_)->path(), Journal());  // nothing put aside
}

// Past the largest journal read, the journal is renamed aside (the same
// file: its holes are not copied) and this run kept in a new one.
TEST_F(KeptTapeFiles, AJournalTooLargeIsRenamedAsideWhole) {
  struct Case {
    const char* name;
    std::uint64_t largest;
    std::uint64_t size;  // a sparse file of this size; 0: a whole run kept
  } cases[] = {
      {"a sparse 2 GB journal, the usual limit", KeptTapeOptions{}.largestJournal, 2ull << 30},
      {"a sound journal over a lowered limit", 40, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    KeepRun(100, {1, 2, 3});
    if (c.size) fs::resize_file(Journal(), c.size);
    struct stat before {};
    ASSERT_EQ(stat(Journal().c_str(), &before), 0);
    bool read = false;
    KeptTapeOptions options = At(200);
    options.largestJournal = c.largest;
    options.reading = [&](std::uint64_t, std::uint64_t size) { read = read || size > c.largest; };
    Tape tape;
    {
      KeptTape kept(folder_, options);
      const RestoredTape restored = kept.Open();
      EXPECT_EQ(restored.notKept, NotKept::No) << restored.error;
      EXPECT_NE(restored.damage, "");
      EXPECT_EQ(restored.asidePath, Journal() + ".damaged-200");
      EXPECT_TRUE(restored.runs.empty());
      EXPECT_FALSE(read);
      struct stat aside {};
      ASSERT_EQ(stat(restored.asidePath.c_str(), &aside), 0);
      EXPECT_EQ(aside.st_ino, before.st_ino);
      EXPECT_EQ(aside.st_size, before.st_size);
      EXPECT_EQ(aside.st_blocks, before.st_blocks);
      kept.Follow(tape);
      tape.Append(9, TapeMark::Add);
    }
    EXPECT_EQ(RestoredNow(300), " 9");
  }
}

// Memory running out while the journal is read ends in a reason, with the
// journal left as it is for a start with more memory.
TEST_F(KeptTapeFiles, MemoryRunningOutWhileReadingIsTold) {
  KeepRun(100, {1, 2});
  const std::string journal = ReadFile(Journal());
  KeptTapeOptions options = At(200);
  options.reading = [](std::uint64_t, std::uint64_t) { throw std::bad_alloc(); };
  Tape tape;
  KeptTape kept(folder_, options);
  const RestoredTape restored = kept.Open();
  EXPECT_EQ(restored.notKept, NotKept::OutOfMemory);
  EXPECT_TRUE(restored.runs.empty());
  kept.Follow(tape);
  tape.Append(3, TapeMark::Add);
  EXPECT_EQ(ReadFile(Journal()), journal);
}

TEST_F(KeptTapeFiles, ASecondRunningCopySaysItKeepsNothing) {
  Tape tape;
  KeptTape first(folder_, At(100));
  first.Open();
  first.Follow(tape);
  tape.Append(3, TapeMark::Add);
  first.KeepNow();
  KeptTape second(folder_, At(200));
  const RestoredTape restored = second.Open();
  EXPECT_EQ(restored.notKept, NotKept::AnotherCopy);
  EXPECT_EQ(Amounts(restored.runs), " 3");
  // The first copy's write under way ends its journal inside a record, as
  // damage does, or at a page's end as a killed write does: a second copy
  // started then leaves the journal to the first.
  const std::string sound = ReadFile(Journal());
  std::string pageEnd = NoteRecord(0, std::string(1000, 'n')).substr(0, 5);
  pageEnd.resize(4096 - sound.size(), '\0');
  for (const std::string& underWay :
       {LineRecord({4, TapeMark::Add}, nullptr).substr(0, 7), pageEnd}) {
    WriteFile(Journal(), sound + underWay);
    KeptTape third(folder_, At(300));
    EXPECT_EQ(third.Open().notKept, NotKept::AnotherCopy);
    EXPECT_EQ(ReadFile(Journal()), sound + underWay);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
  }
}

// A folder the user may not write (a read-only mount, in a mount namespace
// of this test's own): the earlier runs are shown, and the start says the
// tape is not kept.
TEST_F(KeptTapeFiles, AReadOnlyDiskShowsTheEarlierRunsAndSaysSo) {
  KeepRun(100, {4, 5});
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
        mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
        mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      _exit(77);
    KeptTape kept(folder_, At(200));
    const RestoredTape restored = kept.Open();
    const bool told = restored.notKept == NotKept::CannotOpen &&
                      restored.error.find(SystemErrorText(EROFS)) != std::string::npos;
    _exit(told && Amounts(restored.runs) == " 4 5" ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Each change is synced after it is written, in the background; a failed
// sync stops the keeping as a failed write does, told once.
class SyncWatch {
 public:
  int Sync(int fd) {
    const std::lock_guard lock(mutex_);
    struct stat info {};
    fstat(fd, &info);
    sizes_.push_back(info.st_size);
    synced_.notify_all();
    if (fail_) errno = EIO;
    return fail_ ? -1 : 0;
  }
  // Waits for a sync that saw the file at least at size.
  void WaitFor(off_t size) {
    std::unique_lock lock(mutex_);
    synced_.wait(lock, [&] { return !sizes_.empty() && sizes_.back() >= size; });
  }
  void Fail() {
    const std::lock_guard lock(mutex_);
    fail_ = true;
  }

 private:
  std::mutex mutex_;
  std::condition_variable synced_;
  std::vector<off_t> sizes_;
  bool fail_ = false;
};

TEST_F(KeptTapeFiles, EachWriteIsSyncedAndAFailedSyncIsTold) {
  SyncWatch watch;
  KeptTapeOptions options = At(100);
  options.syncFile = [&](int fd) { return watch.Sync(fd); };
  Tape tape;
  KeptTape kept(folder_, options);
  ASSERT_EQ(kept.Open().error, "");
  std::vector<std::string> told;
  kept.OnWriteStopped([&](const std::string& why) { told.push_back(why); });
  kept.Follow(tape);
  tape.Append(1, TapeMark::Add);
  kept.KeepNow();
  watch.WaitFor(static_cast<off_t>(fs::file_size(Journal())));
  tape.Append(2, TapeMark::Add);
  kept.KeepNow();
  watch.WaitFor(static_cast<off_t>(fs::file_size(Journal())));
  watch.Fail();
  tape.Append(3, TapeMark::Add);
  kept.KeepNow();
  watch.WaitFor(static_cast<off_t>(fs::file_size(Journal())));
  // Told with a later change: the one after the failed sync, or, when its
  // write came first, the one after that write's own sync.
  tape.Append(4, TapeMark::Add);
  kept.KeepNow();
  watch.WaitFor(static_cast<off_t>(fs::file_size(Journal())));
  tape.Append(5, TapeMark::Add);
  kept.KeepNow();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find(SystemErrorText(EIO)), std::string::npos) << told[0];
  EXPECT_EQ(kept.WriteError(), told[0]);
  EXPECT_EQ(tape.Size(), 5u);
}

// The rename of a compaction reaches the disk with its folder's sync: when
// that fails, the start says the tape is not kept.
TEST_F(KeptTapeFiles, AFailedFolderSyncAfterACompactionIsTold) {
  {
    Tape tape;
    KeptTape kept(folder_, At(100));
    kept.Open();
    kept.Follow(tape);
    for (int i = 0; i < 100; ++i) tape.Append(i, TapeMark::Add);
    tape.Clear();
  }
  KeptTapeOptions options = At(200);
  options.compactAbove = 100;
  int folderSyncs = 0;
  options.syncFolder = [&](int) {
    ++folderSyncs;
    errno = EIO;
    return -1;
  };
  KeptTape kept(folder_, options);
  const RestoredTape restored = kept.Open();
  EXPECT_EQ(folderSyncs, 1);
  EXPECT_EQ(restored.notKept, NotKept::CannotWrite);
  EXPECT_NE(restored.error.find(SystemErrorText(EIO)), std::string::npos) << restored.error;
}

// Lines keyed while the journal is still being read (before Follow) are
// kept, the first of them too.
TEST_F(KeptTapeFiles, LinesKeyedBeforeFollowingAreKept) {
  Tape tape;
  tape.Append(1, TapeMark::Add);
  tape.Append(2, TapeMark::Add);
  {
    KeptTape kept(folder_, At(100));
    kept.Open();
    kept.Follow(tape);
    tape.Append(3, TapeMark::Add);
  }
  EXPECT_EQ(RestoredNow(200), " 1 2 3");
}

// A compaction at start ended by a crash at each of its steps (the new
// file written but not synced and renamed; renamed but the folder not
// synced; done) leaves a journal that restores the whole tape.
TEST_F(KeptTapeFiles, ACompactionEndedAtAnyStepRestoresTheWholeTape) {
  enum class Crash { BeforeTheRename, BeforeTheFolderSync, Never };
  for (const Crash crash : {Crash::BeforeTheRename, Crash::BeforeTheFolderSync, Crash::Never}) {
    SCOPED_TRACE(static_cast<int>(crash));
    fs::remove_all(folder_);
    {
      Tape tape;
      KeptTape kept(folder_, At(100));
      kept.Open();
      kept.Follow(tape);
      for (int i = 0; i < 100; ++i) tape.Append(i, TapeMark::Add);
      tape.Clear();
      tape.Append(7, TapeMark::Add);
      tape.Append(8, TapeMark::Add);
    }
    const auto before = fs::file_size(Journal());
    ASSERT_EQ(RestoredNow(150), " 7 8");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KeptTapeOptions options = At(200);
      options.compactAbove = 100;
      options.syncFile = [&](int fd) {
        if (crash == Crash::BeforeTheRename) _exit(3);
        return ::fdatasync(fd);
      };
      options.syncFolder = [&](int fd) {
        if (crash == Crash::BeforeTheFolderSync) _exit(3);
        return ::fsync(fd);
      };
      KeptTape kept(folder_, options);
      _exit(kept.Open().notKept == NotKept::No ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), crash == Crash::Never ? 0 : 3);
    if (crash == Crash::BeforeTheRename) {
      EXPECT_EQ(fs::file_size(Journal()), before);
    } else {
      EXPECT_LT(fs::file_size(Journal()), before / 10);
    }
    KeptTape next(folder_, At(300));
    const RestoredTape restored = next.Open();
    EXPECT_EQ(restored.damage, "");
    EXPECT_EQ(restored.notKept, NotKept::No);
    EXPECT_EQ(Amounts(restored.runs), " 7 8");
  }
}

}  // namespace
}  // namespace zumivo

namespace zumivo {
namespace {

using testing::CorrectFirstLine;

std::string AmountsOf(const Tape& tape) {
  KeptRun run;
  for (std::size_t i = 0; i < tape.Size(); ++i) run.lines.push_back(tape[i]);
  return Amounts({run});
}

// Early corrections while running: each appends the rest of the tape
// again, and the journal is compacted in the background once that makes it
// more than twice a fresh journal of the same tape, so that it never grows
// past that by more than the one correction that set the compaction off.
TEST_F(KeptTapeFiles, EarlyCorrectionsWhileRunningKeepTheJournalSmall) {
  KeptRun fresh{200, {}, {}, {}};
  Tape tape;
  KeptTapeOptions options = At(200);
  options.sync = false;
  options.compactAbove = 1000;
  KeptTape kept(folder_, options);
  kept.Open();
  kept.Follow(tape);
  for (int i = 0; i < 300; ++i) tape.Append(i, TapeMark::Add);
  for (std::size_t i = 0; i < tape.Size(); ++i) fresh.lines.push_back(tape[i]);
  const auto freshSize = JournalSizeOf({fresh});
  std::uintmax_t largest = 0;
  for (int i = 0; i < 60; ++i) {
    CorrectFirstLine(tape, 1000 + i);
    kept.FinishCompaction();
    largest = std::max(largest, fs::file_size(Journal()));
  }
  EXPECT_LE(largest, 3 * freshSize);      // twice, and the correction that went past
  EXPECT_GT(largest, 3 * freshSize / 2);  // it did grow: the corrections are kept
  KeptTape next(folder_, At(300));
  EXPECT_EQ(Amounts(next.Open().runs), AmountsOf(tape));
}

// A compaction while running ended by a crash at each of its steps (the
// new file written but not synced; synced, with the lines keyed meanwhile
// copied after it, but not renamed; renamed but the folder not synced;
// done) leaves a journal that restores the whole tape, lines keyed while
// it ran included.
TEST_F(KeptTapeFiles, ACompactionWhileRunningEndedAtAnyStepRestoresTheWholeTape) {
  enum Crash : int { Written, Synced, Renamed, FolderSynced, Never };
  const auto key = [](Tape& tape) {
    for (int i = 0; i < 200; ++i) tape.Append(i, TapeMark::Add);
    for (int i = 0; i < 4; ++i) CorrectFirstLine(tape, 1000 + i);
  };
  const auto keyMeanwhile = [](Tape& tape) {
    for (int i = 0; i < 5; ++i) tape.Append(500 + i, TapeMark::Subtract);
  };
  Tape expected;
  key(expected);
  keyMeanwhile(expected);
  for (const Crash crash : {Written, Synced, Renamed, FolderSynced, Never}) {
    SCOPED_TRACE(static_cast<int>(crash));
    fs::remove_all(folder_);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The compaction's own thread waits at its steps until the lines
      // keyed meanwhile are written, so that they are copied over.
      std::mutex mutex;
      std::condition_variable cv;
      bool keyed = false, started = false;
      KeptTapeOptions options = At(200);
      options.compactAbove = 1000;
      options.compactionStep = [&](CompactionStep step) {
        if (step == CompactionStep::Written || step == CompactionStep::Synced) {
          std::unique_lock lock(mutex);
          started = true;
          cv.wait(lock, [&] { return keyed; });
        }
        if (static_cast<int>(step) == crash) _exit(3);
      };
      Tape tape;
      KeptTape kept(folder_, options);
      kept.Open();
      kept.Follow(tape);
      key(tape);
      keyMeanwhile(tape);
      kept.KeepNow();  // on disk before the compaction goes on and ends
      {
        const std::lock_guard lock(mutex);
        keyed = true;
      }
      cv.notify_all();
      kept.FinishCompaction();
      _exit(started ? 0 : 4);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), crash == Never ? 0 : 3);
    EXPECT_EQ(fs::exists(Journal() + ".new"), crash == Written || crash == Synced);
    KeptTape next(folder_, At(300));
    const RestoredTape restored = next.Open();
    EXPECT_EQ(restored.damage, "");
    EXPECT_EQ(restored.notKept, NotKept::No);
    EXPECT_EQ(Amounts(restored.runs), AmountsOf(expected));
  }
}

}  // namespace
}  // namespace zumivo
