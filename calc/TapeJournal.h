// The kept tape: every change to the tape, written to disk as it happens, so
// that no way of ending the program (a crash, SIGKILL, the display server
// going away, a power cut) loses more than the line being written.
//
// The file is an append-only journal.  Its format, in full:
//
//   header   8 bytes   "ZUMTAPE" then the format's version (2; 1 is read as
//                      2 without the bookkeeper's marks and texts)
//   record   1 byte    kind (below)
//            4 bytes   payload length n, little-endian
//            n bytes   payload
//            4 bytes   CRC-32 (the zip polynomial) of kind, length and
//                      payload, little-endian
//
// Numbers are little-endian; an amount is its 64 bits as stored.
//
//   kind 1  Run       8 bytes: the run's start, seconds since 1970 (UTC),
//                     then, for a run opened from a tape file, the UTF-8
//                     label its divider shows (none: a run of the program,
//                     named by its start).  Every later record belongs to
//                     this run.  A run of the program written again (its
//                     lines after earlier runs put back) is a new Run
//                     record with the same start.
//   kind 2  Line      8 bytes amount, 1 byte mark (TapeMark), and only when
//                     the line has extras: 1 byte flags (bit 0: corrected,
//                     bit 1: text), 8 bytes original amount when corrected,
//                     4 bytes length and the "#" line's UTF-8 text when
//                     text, then the note's UTF-8 bytes.  A line appended
//                     to the run.
//   kind 3  Truncate  8 bytes: K.  The run's lines from K on are gone; the
//                     Line records that follow are the tape from K on as a
//                     correction worked it out again.
//   kind 4  Note      8 bytes line number, then the note's UTF-8 bytes (none:
//                     the note was removed).
//   kind 5  Clear     no payload.  Every line kept so far, of every run, is
//                     gone.
//
// A plain line costs 18 bytes.  Reading stops at the first record that
// fails its checksum or makes no sense (an unknown kind, a line number past
// the run's end): everything before it is sound and restored, the rest is
// damaged and handed back to be kept aside.  A last record cut short by the
// journal's end is damage too, unless it is a write the program did not
// finish (it was killed meanwhile, see KeptJournal::unfinished): that is
// dropped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Tape.h"

namespace zumivo {

// Version 2 brought marks and texts version 1 cannot read: its program
// leaves such a journal as it is, in place of keeping its lines aside as
// damage.
inline constexpr std::string_view kJournalMagic{"ZUMTAPE\x02", 8};
// Larger payloads are damage: no note is that long.
inline constexpr std::uint32_t kJournalMaxPayload = 1u << 20;

enum class JournalRecord : std::uint8_t { Run = 1, Line = 2, Truncate = 3, Note = 4, Clear = 5 };

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

// The lines of one earlier run of the program, with their extras.
struct KeptRun {
  std::int64_t startedAt = 0;  // seconds since 1970, UTC
  std::vector<TapeLine> lines;
  std::unordered_map<std::size_t, TapeLineExtra> extras;
  std::string label;  // UTF-8; "" for a run of the program, named by its start
};

// Why the rest of a journal is damaged: Japanese clauses, for the window's
// sentence about the kept tape.
inline constexpr const char* kJournalNotATape = "保存されたテープの形式ではありません";
inline constexpr const char* kJournalNewer = "このプログラムの新しい版が書いたものです";
inline constexpr const char* kJournalImpossibleLength = "ありえない長さの記録があります";
inline constexpr const char* kJournalBadChecksum = "チェックサムの合わない記録があります";
inline constexpr const char* kJournalNoSense = "意味をなさない記録があります";
inline constexpr const char* kJournalCutShort = "最後の記録が途中で切れています";

// Where one run's records lie in a journal: from its Run record to the end
// of its last record.  Read by themselves (JournalReader::OfRun) they give
// the run as reading the whole journal does, so that a large journal's
// newest runs can be read, and shown, first.
struct KeptRunSpan {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::uint64_t lines = 0;  // the lines it holds at the journal's end
};

struct KeptJournal {
  std::vector<KeptRun> runs;       // oldest first; runs without lines left out
  std::vector<KeptRunSpan> spans;  // the same, when only their places were read
  std::size_t soundBytes = 0;      // the sound prefix; the rest is damaged or unfinished
  std::string damage;              // why the rest is damaged; "" when none
  // The journal ends inside a record as a write cut short leaves it: a
  // SIGKILL stops a write at the end of one of the kernel's pages (4096
  // bytes, or a multiple), and what it wrote holds no whole record.  No
  // damage: that record held no whole line, and the sound part is all.
  bool unfinished = false;
};

// Reads a journal's bytes.  Never fails: whatever cannot be read is damage.
KeptJournal ReadJournal(std::string_view bytes);

// Reads a journal in pieces as they come from the disk, holding no more of
// it than one record beyond what it restored: a journal of any length is
// read in the memory its lines take.
class JournalReader {
 public:
  // What a reading keeps: the runs' lines, or only where each run lies
  // (every record is checked all the same, and nothing else is kept).
  enum class Keep { Lines, Spans };
  // size: the whole journal's, so that a run's lines take their storage
  // once.  readNewer: a newer version's journal is read as far as its
  // records are ones this version knows, in place of being refused whole.
  explicit JournalReader(std::uint64_t size, bool readNewer = false, Keep keep = Keep::Lines)
      : size_(size), readNewer_(readNewer), keep_(keep) {}
  // Reads the bytes of one run's span alone, fed from span.from on.
  static JournalReader OfRun(const KeptRunSpan& span);
  // The next bytes; false once the rest is damaged (more bytes change nothing).
  bool Feed(std::string_view bytes);
  // What was read; a record left cut short at the end is damage.
  KeptJournal Finish();
  // The journal was written by a newer version of the program.
  bool Newer() const { return newer_; }

 private:
  // Takes the header and the whole records at the front of bytes; how many
  // bytes it took.
  std::size_t Take(std::string_view bytes);
  void Damaged(const char* why);

  std::uint64_t size_;
  bool readNewer_;
  Keep keep_;
  std::size_t cleared_ = 0;  // the spans before it were emptied by a Clear
  KeptJournal kept_;
  std::string pending_;  // the start of a record whose rest is still to come
  std::uint64_t fed_ = 0;
  bool header_ = false;
  bool newer_ = false;
  bool stopped_ = false;
};

// The bytes of records, for appending to a journal.
std::string RunRecord(std::int64_t startedAt, std::string_view label = {});
// A run's Run record and a Line record for each of its lines, appended to
// out (which JournalSizeOf lets take its storage once).
void AppendRunRecords(std::string& out, const KeptRun& run);
std::string LineRecord(const TapeLine& line, const TapeLineExtra* extra);
void AppendLineRecord(std::string& out, const TapeLine& line, const TapeLineExtra* extra);
std::string TruncateRecord(std::uint64_t from);
std::string NoteRecord(std::uint64_t line, std::string_view note);
std::string ClearRecord();

// A whole journal holding just these runs: what compaction writes, and its
// size worked out without writing it.
std::string JournalOf(const std::vector<KeptRun>& runs);
std::size_t JournalSizeOf(const std::vector<KeptRun>& runs);
// What one run's records take (none for a run without lines).
std::size_t RecordsSizeOf(const KeptRun& run);

}  // namespace zumivo
