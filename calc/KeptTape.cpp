#include "KeptTape.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <new>
#include <utility>

#include "PrivateFiles.h"
#include "Tape.h"

namespace zumivo {

namespace {

// The pieces the journal is read and copied in.
constexpr std::size_t kChunk = 1u << 20;

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// All of pieces, in one call of writev as far as the kernel takes them, so
// that a change's pieces reach the journal together.
bool WriteAll(const std::function<ssize_t(int, const iovec*, int)>& writev, int fd,
              const std::vector<std::string>& pieces) {
  std::vector<iovec> left;
  for (const std::string& piece : pieces)
    if (!piece.empty()) left.push_back({const_cast<char*>(piece.data()), piece.size()});
  std::size_t at = 0;
  while (at < left.size()) {
    const int count = static_cast<int>(std::min<std::size_t>(left.size() - at, IOV_MAX));
    ssize_t written = writev(fd, &left[at], count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    for (; written > 0; ++at) {
      if (static_cast<std::size_t>(written) < left[at].iov_len) {
        left[at].iov_base = static_cast<char*>(left[at].iov_base) + written;
        left[at].iov_len -= static_cast<std::size_t>(written);
        break;
      }
      written -= static_cast<ssize_t>(left[at].iov_len);
    }
  }
  return true;
}

// Up to size bytes of fd from at into chunk; how many, or -1.
ssize_t ReadAt(int fd, std::string& chunk, std::uint64_t at, std::uint64_t size) {
  chunk.resize(static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, size - at)));
  for (;;) {
    const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got >= 0) chunk.resize(static_cast<std::size_t>(got));
    return got;
  }
}

}  // namespace

KeptTape::KeptTape(std::string folder, KeptTapeOptions options)
    : folder_(std::move(folder)), options_(std::move(options)) {}

KeptTape::~KeptTape() {
  if (tape_) tape_->RemoveObserver(this);
  // Everything handed over is written before the program ends, and synced
  // below.
  if (writer_.joinable()) {
    {
      const std::lock_guard lock(writeMutex_);
      closingWriter_ = true;
    }
    changed_.notify_one();
    writer_.join();
  }
  if (syncer_.joinable()) {
    {
      const std::lock_guard lock(syncMutex_);
      closing_ = true;
    }
    syncWanted_.notify_one();
    syncer_.join();
  }
}

void KeptTape::SyncWhileOpen() {
  std::unique_lock lock(syncMutex_);
  for (;;) {
    syncWanted_.wait(lock, [this] { return unsynced_ || closing_; });
    if (unsynced_) {
      unsynced_ = false;
      // fd_ is replaced by a compaction only while no sync is under way.
      const int fd = fd_.Get();
      syncing_ = true;
      lock.unlock();
      const bool synced = options_.syncFile(fd) == 0;
      const std::string why = synced ? std::string() : SystemError(JournalPath());
      lock.lock();
      syncing_ = false;
      syncIdle_.notify_all();
      if (!synced && syncError_.empty()) syncError_ = why;
    } else {
      return;  // closing, and everything written is synced
    }
  }
}

RestoredTape KeptTape::Open() {
  std::vector<KeptRun> runs;
  RestoredTape restored = Open([&runs](KeptRun run) { runs.push_back(std::move(run)); });
  std::reverse(runs.begin(), runs.end());
  restored.runs = std::move(runs);
  return restored;
}

RestoredTape KeptTape::Open(const std::function<void(KeptRun)>& shown) {
  try {
    return Restore(shown);
  } catch (const std::bad_alloc&) {
    // What was read and not yet shown is let go of with the exception;
    // nothing is kept, and the journal is left as it is.
    fd_.Reset();
    RestoredTape restored;
    restored.notKept = NotKept::OutOfMemory;
    restored.error = JournalPath() + ": 読み込むメモリが足りません";
    return restored;
  }
}

bool KeptTape::FindRuns(RestoredTape& restored, bool& newer, bool putAside,
                        std::vector<KeptRunSpan>& spans) {
  struct stat info {};
  if (::fstat(fd_.Get(), &info) != 0) {
    restored.notKept = NotKept::CannotRead;
    restored.error = SystemError(JournalPath());
    return false;
  }
  const auto size = static_cast<std::uint64_t>(info.st_size);
  journalSize_ = size;
  JournalReader reader(size, true, JournalReader::Keep::Spans);
  std::string chunk;
  bool failed = false;
  for (std::uint64_t at = 0; at < size;) {
    const ssize_t got = ReadAt(fd_.Get(), chunk, at, size);
    if (got <= 0) {
      failed = got < 0;
      break;
    }
    at += static_cast<std::uint64_t>(got);
    if (options_.reading) options_.reading(at, 2 * size);
    if (!reader.Feed(chunk)) break;
  }
  if (failed) {
    restored.notKept = NotKept::CannotRead;
    restored.error = SystemError(JournalPath());
  }
  newer = reader.Newer();
  KeptJournal kept = reader.Finish();
  spans = std::move(kept.spans);
  if (failed) return false;
  if (!kept.damage.empty() && !newer && putAside) {
    restored.damage = kept.damage;
    return PutAside(restored, kept.soundBytes, size);
  }
  // A write cut short is taken off, so that this run's records follow the
  // sound part.
  if (kept.unfinished && !newer && putAside &&
      (::ftruncate(fd_.Get(), static_cast<off_t>(kept.soundBytes)) != 0 ||
       options_.syncFile(fd_.Get()) != 0)) {
    restored.notKept = NotKept::CannotWrite;
    restored.error = SystemError(JournalPath());
    return false;
  }
  return true;
}

std::optional<KeptRun> KeptTape::ReadRun(const KeptRunSpan& span,
                                         const std::function<void(std::uint64_t)>& told) {
  JournalReader reader = JournalReader::OfRun(span);
  std::string chunk;
  for (std::uint64_t at = span.from; at < span.to;) {
    const ssize_t got = ReadAt(fd_.Get(), chunk, at, span.to);
    if (got <= 0) {
      if (got == 0) errno = EIO;  // cut short since it was checked
      return std::nullopt;
    }
    at += static_cast<std::uint64_t>(got);
    if (told) told(static_cast<std::uint64_t>(got));
    if (!reader.Feed(chunk)) break;
  }
  KeptJournal kept = reader.Finish();
  if (!kept.damage.empty() || kept.soundBytes != span.to || kept.runs.size() != 1) {
    errno = EIO;  // changed since it was checked
    return std::nullopt;
  }
  return std::move(kept.runs.front());
}

// The newest run first: it holds the lines looked for, and the user sees
// them while the older runs are read.
bool KeptTape::ShowRuns(RestoredTape& restored, const std::vector<KeptRunSpan>& spans,
                        const std::function<void(KeptRun)>& shown) {
  std::uint64_t toRead = 0, read = 0;
  for (const KeptRunSpan& span : spans) toRead += span.to - span.from;
  const std::uint64_t size = journalSize_;
  const auto told = [&](std::uint64_t more) {
    read += more;
    if (options_.reading) options_.reading(size + read * size / toRead, 2 * size);
  };
  earlierBytes_ = kJournalMagic.size();
  for (auto span = spans.rbegin(); span != spans.rend(); ++span) {
    std::optional<KeptRun> run = ReadRun(*span, told);
    if (!run) {
      restored.notKept = NotKept::CannotRead;
      restored.error = SystemError(JournalPath());
      return false;
    }
    earlierBytes_ += RecordsSizeOf(*run);
    shown(std::move(*run));
  }
  return true;
}

// Copies the journal's bytes from on into a new file next to it, synced,
// and cuts the journal there.  False (restored saying why) when either
// fails: the journal is then left as it was.
bool KeptTape::PutAside(RestoredTape& restored, std::uint64_t from, std::uint64_t size) {
  const std::string name =
      std::string(kFileName) + ".damaged-" + std::to_string(options_.startedAt);
  OpenFailure failure;
  UniqueFd aside;
  std::string path;
  for (int attempt = 0; attempt < 100 && !aside; ++attempt) {
    const std::string tried = attempt ? name + "-" + std::to_string(attempt) : name;
    path = folder_ + "/" + tried;
    aside = OpenPrivateFile(folderFd_.Get(), tried, O_WRONLY | O_CREAT | O_EXCL, path, failure);
    // A name taken, even by a link or a stranger's file, is passed by.
    if (!aside && !failure.refused && errno != EEXIST) break;
  }
  const auto fail = [&](std::string why) {
    if (aside) ::unlinkat(folderFd_.Get(), path.substr(folder_.size() + 1).c_str(), 0);
    restored.notKept = NotKept::CannotWrite;
    restored.error = std::move(why);
    return false;
  };
  if (!aside) return fail(failure.why);
  std::string chunk;
  for (std::uint64_t at = from; at < size;) {
    const ssize_t got = ReadAt(fd_.Get(), chunk, at, size);
    if (got < 0) return fail(SystemError(JournalPath()));
    if (got == 0) break;
    if (!WriteAll(aside.Get(), chunk)) return fail(SystemError(path));
    at += static_cast<std::uint64_t>(got);
  }
  if (options_.syncFile(aside.Get()) != 0) return fail(SystemError(path));
  restored.asidePath = path;
  if (::ftruncate(fd_.Get(), static_cast<off_t>(from)) != 0 || options_.syncFile(fd_.Get()) != 0) {
    restored.notKept = NotKept::CannotWrite;
    restored.error = SystemError(JournalPath());
    return false;
  }
  return true;
}

// Replaces the journal with one holding just the runs found, the way a
// safe save does: a new file, synced, renamed over the old one, the folder
// synced.  Each run is read and written in turn: the window holds them
// all already.  False when the old journal stays.
bool KeptTape::Compact(const std::vector<KeptRunSpan>& spans) {
  UniqueFd fd = WriteCompacted([&](int out) {
    if (!WriteAll(out, kJournalMagic)) return false;
    for (const KeptRunSpan& span : spans) {
      std::vector<KeptRun> run;
      std::optional<KeptRun> read = ReadRun(span);
      if (!read) return false;
      run.push_back(std::move(*read));
      if (!WriteAll(out, RecordsOf(run))) return false;
    }
    return true;
  });
  return fd && ReplaceJournal(fd);
}

UniqueFd KeptTape::WriteCompacted(const std::function<bool(int fd)>& write) {
  const std::string name = std::string(kFileName) + ".new";
  const std::string path = JournalPath() + ".new";
  // One left by a crash is taken away, not written through.
  if (::unlinkat(folderFd_.Get(), name.c_str(), 0) != 0 && errno != ENOENT) return {};
  OpenFailure failure;
  UniqueFd fd = OpenPrivateFile(folderFd_.Get(), name, O_RDWR | O_CREAT | O_EXCL, path, failure);
  if (!fd) return {};
  bool written = ::flock(fd.Get(), LOCK_EX | LOCK_NB) == 0 && write(fd.Get());
  if (written) Step(CompactionStep::Written);
  written = written && options_.syncFile(fd.Get()) == 0;
  if (!written) {
    ::unlinkat(folderFd_.Get(), name.c_str(), 0);
    return {};
  }
  Step(CompactionStep::Synced);
  return fd;
}

// Renames the compacted file over the journal and makes it the one written
// to; its folder is synced by the caller.  False when the old one stays.
bool KeptTape::ReplaceJournal(UniqueFd& compacted) {
  const std::string name = std::string(kFileName) + ".new";
  if (::renameat(folderFd_.Get(), name.c_str(), folderFd_.Get(), kFileName) != 0) {
    ::unlinkat(folderFd_.Get(), name.c_str(), 0);
    return false;
  }
  Step(CompactionStep::Renamed);
  {
    std::unique_lock lock(syncMutex_);
    syncIdle_.wait(lock, [this] { return !syncing_; });
    std::swap(fd_, compacted);
  }
  return true;
}

KeptTape::Compacted KeptTape::CompactUpTo(int journal, std::uint64_t upTo) {
  Compacted compacted;
  compacted.from = upTo;
  try {
    JournalReader reader(upTo);
    std::string chunk;
    for (std::uint64_t at = 0; at < upTo;) {
      const ssize_t got = ReadAt(journal, chunk, at, upTo);
      if (got <= 0) return compacted;
      at += static_cast<std::uint64_t>(got);
      if (!reader.Feed(chunk)) return compacted;
    }
    const KeptJournal kept = reader.Finish();
    // The last run is this one, and it has lines (see CompactWhenWorthIt):
    // the records written after upTo go on with it.
    if (!kept.damage.empty() || kept.soundBytes != upTo || kept.runs.empty() ||
        JournalSizeOf(kept.runs) * 2 >= upTo)
      return compacted;
    const std::string bytes = JournalOf(kept.runs);
    compacted.file = WriteCompacted([&bytes](int out) { return WriteAll(out, bytes); });
    compacted.size = bytes.size();
  } catch (const std::bad_alloc&) {
    // Not compacted: the journal goes on as it is.
  }
  return compacted;
}

void KeptTape::CompactWhenWorthIt(std::uint64_t held) {
  if (compactor_.joinable()) {
    if (compacted_) PutCompactionInPlace();
    return;
  }
  if (held == 0 || keptBytes_ <= options_.compactAbove || keptBytes_ <= compactAgainAbove_ ||
      keptBytes_ <= 2 * held)
    return;
  UniqueFd journal(::fcntl(fd_.Get(), F_DUPFD_CLOEXEC, 0));
  if (!journal) return;
  compacted_ = false;
  compactor_ = std::thread([this, upTo = keptBytes_, journal = std::move(journal)] {
    compaction_ = CompactUpTo(journal.Get(), upTo);
    compacted_ = true;
  });
}

void KeptTape::FinishCompaction() {
  if (keeping_) WaitWritten(true);
}

void KeptTape::PutCompactionInPlace() {
  if (!compactor_.joinable()) return;
  compactor_.join();
  Compacted compacted = std::move(compaction_);
  compaction_ = {};
  if (!compacted.file) {
    // Not worth it (notes and labels take more than thought) or not
    // possible: not tried again before the journal doubles.
    compactAgainAbove_ = 2 * keptBytes_;
    return;
  }
  const std::string name = std::string(kFileName) + ".new";
  // What was written while the thread worked goes after what it compacted;
  // what is still queued is written to the new journal.
  bool copied = WriteError().empty();
  std::string chunk;
  for (std::uint64_t at = compacted.from; copied && at < keptBytes_;) {
    const ssize_t got = ReadAt(fd_.Get(), chunk, at, keptBytes_);
    copied = got > 0 && WriteAll(compacted.file.Get(), chunk);
    at += static_cast<std::uint64_t>(std::max<ssize_t>(got, 0));
  }
  const std::uint64_t size = compacted.size + (keptBytes_ - compacted.from);
  if (!copied || !ReplaceJournal(compacted.file)) {
    ::unlinkat(folderFd_.Get(), name.c_str(), 0);
    compactAgainAbove_ = 2 * keptBytes_;
    return;
  }
  keptBytes_ = size;
  // The rename reaches the disk only with its folder; the lines copied
  // over are synced as any change is.
  if (options_.syncFolder(folderFd_.Get()) != 0) {
    StopWriting(SystemError(folder_));
    return;
  }
  Step(CompactionStep::FolderSynced);
  if (options_.sync) {
    {
      const std::lock_guard lock(syncMutex_);
      unsynced_ = true;
    }
    syncWanted_.notify_one();
  }
}

RestoredTape KeptTape::Restore(const std::function<void(KeptRun)>& shown) {
  RestoredTape restored;
  const std::string journal = JournalPath();
  const auto notKept = [&](NotKept why, std::string error) {
    restored.notKept = why;
    restored.error = std::move(error);
    fd_.Reset();
    return std::move(restored);
  };
  OpenFailure failure;
  folderFd_ = OpenPrivateFolder(folder_, failure);
  if (!folderFd_)
    return notKept(failure.refused ? NotKept::Refused : NotKept::CannotOpen, failure.why);
  fd_ = OpenPrivateFile(folderFd_.Get(), kFileName, O_RDWR | O_CREAT, journal, failure);
  if (!fd_ && !failure.refused && (errno == EROFS || errno == EACCES)) {
    // A read-only disk: the earlier runs are still shown.
    OpenFailure ignored;
    fd_ = OpenPrivateFile(folderFd_.Get(), kFileName, O_RDONLY, journal, ignored);
    bool newer = false;
    std::vector<KeptRunSpan> spans;
    if (fd_) {
      FindRuns(restored, newer, false, spans);
      ShowRuns(restored, spans, shown);
    }
    return notKept(NotKept::CannotOpen, failure.why);
  }
  if (!fd_) return notKept(failure.refused ? NotKept::Refused : NotKept::CannotOpen, failure.why);
  const bool mine = ::flock(fd_.Get(), LOCK_EX | LOCK_NB) == 0;
  struct stat info {};
  if (::fstat(fd_.Get(), &info) != 0) return notKept(NotKept::CannotRead, SystemError(journal));
  if (static_cast<std::uint64_t>(info.st_size) > options_.largestJournal) {
    const std::string why = journal + ": " + std::to_string(info.st_size) +
                            " バイトあり、読める大きさ（" +
                            std::to_string(options_.largestJournal) + " バイト）を超えています";
    if (!mine) return notKept(NotKept::AnotherCopy, why);
    // Renamed, never copied: its holes stay holes, and a crash meanwhile
    // leaves it whole under one name or the other.
    const std::string name =
        std::string(kFileName) + ".damaged-" + std::to_string(options_.startedAt);
    bool renamed = false;
    for (int attempt = 0; attempt < 100 && !renamed; ++attempt) {
      const std::string tried = attempt ? name + "-" + std::to_string(attempt) : name;
      renamed = ::renameat2(folderFd_.Get(), kFileName, folderFd_.Get(), tried.c_str(),
                            RENAME_NOREPLACE) == 0;
      if (renamed) restored.asidePath = folder_ + "/" + tried;
      if (!renamed && errno != EEXIST) return notKept(NotKept::CannotWrite, SystemError(journal));
    }
    if (!renamed) return notKept(NotKept::CannotWrite, SystemError(journal));
    restored.damage = "大きすぎるので読みませんでした";
    fd_ = OpenPrivateFile(folderFd_.Get(), kFileName, O_RDWR | O_CREAT | O_EXCL, journal, failure);
    if (!fd_) return notKept(failure.refused ? NotKept::Refused : NotKept::CannotOpen, failure.why);
    if (::flock(fd_.Get(), LOCK_EX | LOCK_NB) != 0)
      return notKept(NotKept::AnotherCopy, journal + ": ほかの Zumivo が使っています");
  }
  bool newer = false;
  std::vector<KeptRunSpan> spans;
  // What was found is shown even when the rest could not be read.  Only
  // the copy that keeps the tape changes the journal: another copy's write
  // under way looks like a record cut short.
  const bool found = FindRuns(restored, newer, mine, spans);
  if (!ShowRuns(restored, spans, shown) || !found) {
    fd_.Reset();
    return restored;
  }
  if (newer)
    return notKept(NotKept::NewerVersion,
                   journal + ": 新しい版の Zumivo が書いたテープです（そのままにしてあります）");
  if (!mine) return notKept(NotKept::AnotherCopy, journal + ": ほかの Zumivo が使っています");
  const off_t end = ::lseek(fd_.Get(), 0, SEEK_END);
  if (end < 0) return notKept(NotKept::CannotRead, SystemError(journal));
  auto sound = static_cast<std::uint64_t>(end);
  if (sound > options_.compactAbove && earlierBytes_ <= sound / 2 && Compact(spans)) {
    // The rename reaches the disk only with its folder: until then a power
    // cut would bring back the old journal, without this run's lines.
    if (options_.syncFolder(folderFd_.Get()) != 0)
      return notKept(NotKept::CannotWrite, SystemError(folder_));
    Step(CompactionStep::FolderSynced);
    const off_t compacted = ::lseek(fd_.Get(), 0, SEEK_END);
    if (compacted < 0) return notKept(NotKept::CannotRead, SystemError(journal));
    sound = static_cast<std::uint64_t>(compacted);
  }
  if (sound < kJournalMagic.size()) {
    // A new journal, or one whose header was damaged and kept aside.
    if (::ftruncate(fd_.Get(), 0) != 0 || !WriteAll(fd_.Get(), kJournalMagic))
      return notKept(NotKept::CannotWrite, SystemError(journal));
    sound = kJournalMagic.size();
  } else if (::pwrite(fd_.Get(), kJournalMagic.data(), kJournalMagic.size(), 0) !=
             static_cast<ssize_t>(kJournalMagic.size())) {
    // An earlier version's journal takes this version's header before this
    // version's records follow its own, so its program leaves it alone.
    return notKept(NotKept::CannotWrite, SystemError(journal));
  }
  keptBytes_ = sound;
  if (options_.sync) syncer_ = std::thread(&KeptTape::SyncWhileOpen, this);
  writer_ = std::thread(&KeptTape::WriteWhileOpen, this);
  keeping_ = true;
  return restored;
}

void KeptTape::Follow(Tape& tape) {
  tape_ = &tape;
  tape.AddObserver(this);
  // Lines the tape got before it was followed (while the journal was read).
  if (tape.Size() > 0 || !waiting_.empty()) LinesAppended(0);
}

std::string KeptTape::RecordsOf(const std::vector<KeptRun>& runs) {
  // Sized once: grown by doubling, five million lines' records would take
  // up to three times their size while the last copy is made.
  std::string records;
  records.reserve(JournalSizeOf(runs) - kJournalMagic.size());
  for (const KeptRun& run : runs)
    if (!run.lines.empty()) AppendRunRecords(records, run);
  return records;
}

void KeptTape::KeepEarlierRecords(std::string records) {
  if (!keeping_ || !WriteError().empty()) return;
  if (waiting_.empty())
    waiting_ = std::move(records);
  else
    waiting_ += records;
}

void KeptTape::KeepSoon() {
  if (tape_ && !waiting_.empty()) Write({});
}

void KeptTape::KeepNow() {
  KeepSoon();
  if (keeping_) WaitWritten(false);
}

std::string KeptTape::WriteError() const {
  const std::lock_guard lock(writeMutex_);
  return writeError_;
}

void KeptTape::OnWriteStopped(std::function<void(const std::string&)> told) {
  const std::lock_guard lock(writeMutex_);
  writeStopped_ = std::move(told);
}

void KeptTape::AppendLines(std::string& records, std::size_t from) const {
  for (std::size_t i = from; i < tape_->Size(); ++i)
    AppendLineRecord(records, (*tape_)[i], tape_->Extra(i));
}

void KeptTape::LinesAppended(std::size_t from) {
  std::string records;
  AppendLines(records, from);
  Write(std::move(records));
}

void KeptTape::LinesReplaced(std::size_t from, std::size_t) {
  std::string records = TruncateRecord(from);
  AppendLines(records, from);
  Write(std::move(records));
}

void KeptTape::NoteChanged(std::size_t line) {
  Write(NoteRecord(line, tape_->Note(line)));
}

void KeptTape::Cleared() {
  Write(ClearRecord());
}

void KeptTape::Write(std::string records) {
  if (!keeping_) return;
  Change change;
  if (!waiting_.empty()) {
    // Earlier runs go back in front of this run: its lines kept so far are
    // emptied where they are and written again, whole, after those runs.
    // Moved over, not copied: a tape opened from a file brings millions.
    earlierBytes_ += waiting_.size();
    if (runWritten_) change.pieces.push_back(TruncateRecord(0));
    change.pieces.push_back(std::move(waiting_));
    waiting_.clear();
    std::string own = RunRecord(options_.startedAt);
    AppendLines(own, 0);
    change.pieces.push_back(std::move(own));
    runWritten_ = true;
  } else {
    // A run is written with its first change, so that starting and ending
    // the program without keying leaves nothing behind.
    if (!runWritten_) change.pieces.push_back(RunRecord(options_.startedAt));
    runWritten_ = true;
    change.pieces.push_back(std::move(records));
  }
  if (tape_ && tape_->Size() > 0) {
    static const std::uint64_t kLineBytes = LineRecord(TapeLine{}, nullptr).size();
    change.held = earlierBytes_ + RunRecord(options_.startedAt).size() + tape_->Size() * kLineBytes;
  }
  {
    const std::lock_guard lock(writeMutex_);
    if (!writeError_.empty()) return;
    queue_.push_back(std::move(change));
  }
  changed_.notify_one();
}

void KeptTape::WaitWritten(bool compaction) {
  std::unique_lock lock(writeMutex_);
  if (compaction) {
    finishWanted_ = true;
    changed_.notify_one();
  }
  written_.wait(lock, [this] { return queue_.empty() && !writing_ && !finishWanted_; });
}

void KeptTape::WriteWhileOpen() {
  std::unique_lock lock(writeMutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !queue_.empty() || finishWanted_ || closingWriter_; });
    if (!queue_.empty()) {
      Change change = std::move(queue_.front());
      queue_.pop_front();
      writing_ = true;
      // After a failed write nothing more is written: the journal ends
      // with the last change that was whole.
      const bool stopped = !writeError_.empty();
      lock.unlock();
      if (!stopped) WriteChange(change);
      change = {};
      lock.lock();
      writing_ = false;
      if (queue_.empty()) written_.notify_all();
      continue;
    }
    // Everything handed over is written: a compaction under way is put in
    // place when asked for, and before the writer ends.
    const bool closing = closingWriter_;
    lock.unlock();
    PutCompactionInPlace();
    lock.lock();
    finishWanted_ = false;
    written_.notify_all();
    if (closing) return;
  }
}

void KeptTape::WriteChange(Change& change) {
  {
    // A failed sync is told here, with the next change, as a failed write
    // is.
    std::unique_lock lock(syncMutex_);
    if (!syncError_.empty()) {
      std::string why = syncError_;
      lock.unlock();
      StopWriting(std::move(why));
      return;
    }
  }
  if (!WriteAll(options_.writeFile, fd_.Get(), change.pieces)) {
    StopWriting(SystemError(JournalPath()));
    return;
  }
  for (const std::string& piece : change.pieces) keptBytes_ += piece.size();
  // Writing on after the journal was removed would keep nothing: the lines
  // would go with the file when the program ends.
  if (struct stat info{}; ::fstat(fd_.Get(), &info) == 0 && info.st_nlink == 0) {
    StopWriting(JournalPath() + ": 消されました");
    return;
  }
  if (options_.sync) {
    {
      const std::lock_guard lock(syncMutex_);
      unsynced_ = true;
    }
    syncWanted_.notify_one();
  }
  CompactWhenWorthIt(change.held);
}

void KeptTape::StopWriting(std::string why) {
  // A record cut short by the failure is taken off again, so that the next
  // start reads the journal whole; if even that fails, it reads the sound
  // part and keeps the rest aside.
  [[maybe_unused]] const int cut = ::ftruncate(fd_.Get(), static_cast<off_t>(keptBytes_));
  std::function<void(const std::string&)> told;
  {
    const std::lock_guard lock(writeMutex_);
    if (!writeError_.empty()) return;
    writeError_ = why;
    told = writeStopped_;
  }
  if (told) told(why);
}

}  // namespace zumivo
