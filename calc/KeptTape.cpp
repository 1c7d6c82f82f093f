#include "KeptTape.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "Tape.h"

namespace zumivo {

namespace {

std::string Why(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

// Creates each missing folder of path, private to the user.
bool MakeFolders(const std::string& path) {
  for (std::size_t slash = 1; slash <= path.size(); ++slash) {
    if (slash != path.size() && path[slash] != '/') continue;
    const std::string part = path.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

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

bool ReadAll(int fd, std::string& bytes) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) return false;
  bytes.resize(static_cast<std::size_t>(info.st_size));
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t got = ::pread(fd, bytes.data() + at, bytes.size() - at, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) break;
    at += static_cast<std::size_t>(got);
  }
  bytes.resize(at);
  return true;
}

// A new file next to the journal holding bytes, synced; its path.
std::string KeepAside(const std::string& journal, std::int64_t now, std::string_view bytes,
                      std::string& error) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = journal + ".damaged-" + std::to_string(now);
    if (attempt) path += "-" + std::to_string(attempt);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) break;
    const bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!ok) error = Why(path);
    ::close(fd);
    if (ok) return path;
    ::unlink(path.c_str());
    return {};
  }
  error = Why(journal + ".damaged-*");
  return {};
}

// Replaces the journal with bytes the way a safe save does: a new file,
// synced, renamed over the old one, the folder synced.  Returns the new
// file's descriptor (locked), or -1.
int Rewrite(const std::string& folder, const std::string& journal, std::string_view bytes) {
  const std::string temporary = journal + ".new";
  const int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0 ||
      ::rename(temporary.c_str(), journal.c_str()) != 0) {
    ::close(fd);
    ::unlink(temporary.c_str());
    return -1;
  }
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return fd;
}

}  // namespace

KeptTape::KeptTape(std::string folder, KeptTapeOptions options)
    : folder_(std::move(folder)), options_(options) {}

KeptTape::~KeptTape() {
  if (tape_) tape_->RemoveObserver(this);
  if (syncer_.joinable()) {
    {
      const std::lock_guard lock(syncMutex_);
      closing_ = true;
    }
    syncWanted_.notify_one();
    syncer_.join();
  }
  if (fd_ >= 0) ::close(fd_);
}

void KeptTape::SyncWhileOpen() {
  std::unique_lock lock(syncMutex_);
  for (;;) {
    syncWanted_.wait(lock, [this] { return unsynced_ || closing_; });
    if (unsynced_) {
      unsynced_ = false;
      lock.unlock();
      ::fdatasync(fd_);
      lock.lock();
    } else {
      return;  // closing, and everything written is synced
    }
  }
}

RestoredTape KeptTape::Open() {
  RestoredTape restored;
  const std::string journal = JournalPath();
  if (!MakeFolders(folder_)) {
    restored.error = Why(folder_);
    return restored;
  }
  int fd = ::open(journal.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    restored.error = Why(journal);
    return restored;
  }
  const bool mine = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
  std::string bytes;
  if (!ReadAll(fd, bytes)) {
    restored.error = Why(journal);
    ::close(fd);
    return restored;
  }
  KeptJournal kept = ReadJournal(bytes);
  restored.runs = std::move(kept.runs);
  if (!mine) {
    // Another running copy writes this journal; its lines are history here.
    restored.error = "another running copy of the program keeps the tape";
    ::close(fd);
    return restored;
  }
  std::size_t sound = kept.soundBytes;
  if (!kept.damage.empty()) {
    restored.damage = kept.damage;
    restored.asidePath = KeepAside(journal, options_.startedAt,
                                   std::string_view(bytes).substr(sound), restored.error);
    if (restored.asidePath.empty()) {
      // The damaged part stays where it is, untouched, and nothing is kept.
      ::close(fd);
      return restored;
    }
    if (::ftruncate(fd, static_cast<off_t>(sound)) != 0 || ::fsync(fd) != 0) {
      restored.error = Why(journal);
      ::close(fd);
      return restored;
    }
  }
  if (sound > options_.compactAbove && JournalSizeOf(restored.runs) <= sound / 2) {
    {
      const std::string compacted = JournalOf(restored.runs);
      if (const int replaced = Rewrite(folder_, journal, compacted); replaced >= 0) {
        ::close(fd);
        fd = replaced;
        sound = compacted.size();
      }
    }
  }
  if (sound < kJournalMagic.size()) {
    // A new journal, or one whose header was damaged and kept aside.
    if (::ftruncate(fd, 0) != 0 || !WriteAll(fd, kJournalMagic)) {
      restored.error = Why(journal);
      ::close(fd);
      return restored;
    }
  }
  const off_t end = ::lseek(fd, 0, SEEK_END);
  if (end < 0) {
    restored.error = Why(journal);
    ::close(fd);
    return restored;
  }
  keptBytes_ = static_cast<std::uint64_t>(end);
  fd_ = fd;
  if (options_.sync) syncer_ = std::thread(&KeptTape::SyncWhileOpen, this);
  return restored;
}

void KeptTape::Follow(Tape& tape) {
  tape_ = &tape;
  tape.AddObserver(this);
  // Lines the tape got before it was followed (while the journal was read).
  if (tape.Size() > 0 || !waiting_.empty()) LinesAppended(0);
}

void KeptTape::KeepEarlierRuns(const std::vector<KeptRun>& runs) {
  if (fd_ < 0 || !writeError_.empty()) return;
  for (const KeptRun& run : runs)
    if (!run.lines.empty()) waiting_ += RunRecords(run);
}

void KeptTape::KeepNow() {
  if (tape_ && !waiting_.empty()) Write({});
}

void KeptTape::AppendLines(std::string& records, std::size_t from) const {
  for (std::size_t i = from; i < tape_->Size(); ++i)
    records += LineRecord((*tape_)[i], tape_->Extra(i));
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

void KeptTape::StopWriting(std::string why) {
  // A record cut short by the failure is taken off again, so that the next
  // start reads the journal whole; if even that fails, it reads the sound
  // part and keeps the rest aside.
  [[maybe_unused]] const int cut = ::ftruncate(fd_, static_cast<off_t>(keptBytes_));
  writeError_ = std::move(why);
  waiting_.clear();
  if (writeStopped_) writeStopped_(writeError_);
}

void KeptTape::Write(std::string records) {
  if (fd_ < 0 || !writeError_.empty()) return;
  if (!waiting_.empty()) {
    // Earlier runs go back in front of this run: its lines kept so far are
    // emptied where they are and written again, whole, after those runs.
    std::string all = runWritten_ ? TruncateRecord(0) : std::string();
    all += waiting_;
    all += RunRecord(options_.startedAt);
    AppendLines(all, 0);
    records = std::move(all);
    waiting_.clear();
    runWritten_ = true;
  } else if (!runWritten_) {
    // A run is written with its first change, so that starting and ending
    // the program without keying leaves nothing behind.
    records.insert(0, RunRecord(options_.startedAt));
    runWritten_ = true;
  }
  if (!WriteAll(fd_, records)) {
    StopWriting(Why(JournalPath()));
    return;
  }
  keptBytes_ += records.size();
  // Writing on after the journal was removed would keep nothing: the lines
  // would go with the file when the program ends.
  if (struct stat info{}; ::fstat(fd_, &info) == 0 && info.st_nlink == 0) {
    StopWriting(JournalPath() + ": removed");
    return;
  }
  if (!options_.sync) return;
  {
    const std::lock_guard lock(syncMutex_);
    unsynced_ = true;
  }
  syncWanted_.notify_one();
}

}  // namespace zumivo
