#include "TapeJournal.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace zumivo {

namespace {

// The checksum is worked out eight bytes at a time (a table for each byte's
// place): a journal of twenty million lines is checked at every start, and
// byte by byte that took most of its reading.  kCrcTables[0] is the usual
// table of one byte's remainder.
using CrcTables = std::array<std::array<std::uint32_t, 256>, 8>;
constexpr CrcTables kCrcTables = [] {
  CrcTables tables{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    tables[0][i] = c;
  }
  for (std::size_t place = 1; place < 8; ++place)
    for (std::size_t i = 0; i < 256; ++i)
      tables[place][i] = (tables[place - 1][i] >> 8) ^ tables[0][tables[place - 1][i] & 0xFF];
  return tables;
}();

std::uint32_t Load32(const unsigned char* p) {
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}

// The last mark a line may carry.
constexpr std::uint8_t kLastMark = static_cast<std::uint8_t>(TapeMark::NonAdd);
constexpr std::size_t kRecordOverhead = 1 + 4 + 4;  // kind, length, checksum
// The most of a note one record holds.
constexpr std::size_t kMaxNote = kJournalMaxPayload - 17;
// The most of a "#" line's text one record holds (a display's text is far
// shorter); a line holding one keeps that much less of its note.
constexpr std::size_t kMaxText = 4096;
constexpr std::uint8_t kCorrectedFlag = 1;
constexpr std::uint8_t kTextFlag = 2;

void PutLE(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint64_t GetLE(std::string_view in, std::size_t at, int bytes) {
  std::uint64_t value = 0;
  for (int i = 0; i < bytes; ++i)
    value |= std::uint64_t{static_cast<unsigned char>(in[at + i])} << (8 * i);
  return value;
}

// Built in place at the end of out: a tape opened from a file makes
// millions of records, and a string of its own for each would cost an
// allocation a line and a copy.
void AppendRecord(std::string& out, JournalRecord kind, std::string_view payload) {
  const std::size_t start = out.size();
  out += static_cast<char>(kind);
  PutLE(out, payload.size(), 4);
  out += payload;
  PutLE(out, Crc32(std::string_view(out).substr(start)), 4);
}

std::string Record(JournalRecord kind, std::string_view payload) {
  std::string out;
  out.reserve(kRecordOverhead + payload.size());
  AppendRecord(out, kind, payload);
  return out;
}

std::string_view NoteBytes(std::string_view note) {
  return note.substr(0, kMaxNote);
}

// A line's note as its record holds it: what room its text leaves.
std::string_view LineNoteBytes(const TapeLineExtra& extra) {
  return extra.text.empty() ? NoteBytes(extra.note)
                            : std::string_view(extra.note).substr(0, kMaxNote - 4 - kMaxText);
}

// A Line record's payload, read in place.
struct LineFields {
  double amount = 0;
  TapeMark mark{};
  bool extras = false;  // the line carries the fields below
  bool corrected = false;
  double originalAmount = 0;
  std::string_view text;
  std::string_view note;
};

// False when the payload makes no sense.
bool ReadLineFields(std::string_view p, LineFields& line) {
  if (p.size() < 9) return false;
  const auto mark = static_cast<std::uint8_t>(p[8]);
  if (mark > kLastMark) return false;
  line.amount = std::bit_cast<double>(GetLE(p, 0, 8));
  line.mark = static_cast<TapeMark>(mark);
  if (p.size() == 9) return true;
  line.extras = true;
  const auto flags = static_cast<std::uint8_t>(p[9]);
  if (flags > (kCorrectedFlag | kTextFlag)) return false;
  std::size_t at = 10;
  if (flags & kCorrectedFlag) {
    if (p.size() < at + 8) return false;
    line.corrected = true;
    line.originalAmount = std::bit_cast<double>(GetLE(p, at, 8));
    at += 8;
  }
  if (flags & kTextFlag) {
    if (p.size() < at + 4) return false;
    const std::uint64_t length = GetLE(p, at, 4);
    at += 4;
    if (length > kMaxText || p.size() - at < length) return false;
    line.text = p.substr(at, length);
    at += length;
  }
  line.note = p.substr(at);
  return true;
}

// A write cut short by a SIGKILL ends at the end of a page of the kernel's.
constexpr std::uint64_t kKernelPage = 4096;

// Whether a whole record with a sound checksum starts anywhere after the
// front of bytes: a record whose length was damaged seems to run past the
// journal's end, and swallows the whole records after it.
bool HoldsWholeRecord(std::string_view bytes) {
  for (std::size_t at = 1; at + kRecordOverhead <= bytes.size(); ++at) {
    const auto kind = static_cast<std::uint8_t>(bytes[at]);
    if (kind < static_cast<std::uint8_t>(JournalRecord::Run) ||
        kind > static_cast<std::uint8_t>(JournalRecord::Clear))
      continue;
    const std::uint64_t length = GetLE(bytes, at + 1, 4);
    if (length > bytes.size() - at - kRecordOverhead) continue;
    if (Crc32(bytes.substr(at, 5 + length)) == GetLE(bytes, at + 5 + length, 4)) return true;
  }
  return false;
}

bool RunPayloadMakesSense(std::string_view p) {
  return p.size() >= 8 && p.size() - 8 <= kMaxNote;
}

// Applies one record's payload to the runs; false when it makes no sense.
// left: the bytes after this record, at most that many lines more.
bool Apply(JournalRecord kind, std::string_view p, std::size_t left, std::vector<KeptRun>& runs) {
  if (kind == JournalRecord::Run) {
    if (!RunPayloadMakesSense(p)) return false;
    // The lines' storage is taken once, for as many lines as the rest could
    // hold: a million-line run is read without copying its lines as it grows.
    if (!runs.empty()) runs.back().lines.shrink_to_fit();
    runs.push_back(
        KeptRun{static_cast<std::int64_t>(GetLE(p, 0, 8)), {}, {}, std::string(p.substr(8))});
    runs.back().lines.reserve(left / (kRecordOverhead + 9));
    return true;
  }
  if (kind == JournalRecord::Clear) {
    if (!p.empty()) return false;
    for (KeptRun& run : runs) {
      run.lines.clear();
      run.extras.clear();
    }
    return true;
  }
  // The other records change the run they follow.
  if (runs.empty()) return false;
  KeptRun& run = runs.back();
  switch (kind) {
    case JournalRecord::Line: {
      LineFields line;
      if (!ReadLineFields(p, line)) return false;
      if (line.extras) {
        TapeLineExtra extra;
        extra.corrected = line.corrected;
        extra.originalAmount = line.originalAmount;
        extra.text = std::string(line.text);
        extra.note = std::string(line.note);
        // A line with nothing to carry has no extras, as on the tape
        // itself: the compacted journal then reads back the same.
        if (!extra.Empty())
          run.extras[run.lines.size()] = std::move(extra);
        else
          run.extras.erase(run.lines.size());
      }
      run.lines.push_back(TapeLine{line.amount, line.mark});
      return true;
    }
    case JournalRecord::Truncate: {
      if (p.size() != 8) return false;
      const std::uint64_t from = GetLE(p, 0, 8);
      if (from > run.lines.size()) return false;
      run.lines.resize(from);
      std::erase_if(run.extras, [from](const auto& e) { return e.first >= from; });
      return true;
    }
    case JournalRecord::Note: {
      if (p.size() < 8) return false;
      const std::uint64_t line = GetLE(p, 0, 8);
      if (line >= run.lines.size()) return false;
      TapeLineExtra& extra = run.extras[line];
      extra.note = std::string(p.substr(8));
      if (extra.Empty()) run.extras.erase(line);
      return true;
    }
    default: return false;
  }
}

// The same record, applied to where the runs lie and how many lines each
// holds, making sense exactly when Apply finds it does.  The record runs
// from `from` to `to`.  cleared: the runs before it were emptied by a Clear
// already, and the ones from it on hold lines.
bool ApplyToSpans(JournalRecord kind, std::string_view p, std::uint64_t from, std::uint64_t to,
                  std::vector<KeptRunSpan>& spans, std::size_t& cleared) {
  if (kind == JournalRecord::Run) {
    if (!RunPayloadMakesSense(p)) return false;
    spans.push_back(KeptRunSpan{from, to, 0});
    return true;
  }
  if (kind == JournalRecord::Clear) {
    if (!p.empty()) return false;
    for (std::size_t i = cleared; i < spans.size(); ++i) spans[i].lines = 0;
    if (!spans.empty()) {
      cleared = spans.size() - 1;
      spans.back().to = to;
    }
    return true;
  }
  if (spans.empty()) return false;
  KeptRunSpan& run = spans.back();
  switch (kind) {
    case JournalRecord::Line: {
      LineFields line;
      if (!ReadLineFields(p, line)) return false;
      ++run.lines;
      break;
    }
    case JournalRecord::Truncate: {
      if (p.size() != 8) return false;
      const std::uint64_t at = GetLE(p, 0, 8);
      if (at > run.lines) return false;
      run.lines = at;
      break;
    }
    case JournalRecord::Note:
      if (p.size() < 8 || GetLE(p, 0, 8) >= run.lines) return false;
      break;
    default: return false;
  }
  run.to = to;
  return true;
}

}  // namespace

std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  const CrcTables& t = kCrcTables;
  crc = ~crc;
  auto p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  for (; left >= 8; p += 8, left -= 8) {
    const std::uint32_t low = Load32(p) ^ crc, high = Load32(p + 4);
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^
          t[3][high & 0xFF] ^ t[2][(high >> 8) & 0xFF] ^ t[1][(high >> 16) & 0xFF] ^
          t[0][high >> 24];
  }
  if (left >= 4) {
    const std::uint32_t low = Load32(p) ^ crc;
    crc = t[3][low & 0xFF] ^ t[2][(low >> 8) & 0xFF] ^ t[1][(low >> 16) & 0xFF] ^ t[0][low >> 24];
    p += 4;
    left -= 4;
  }
  for (; left > 0; ++p, --left) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

KeptJournal ReadJournal(std::string_view bytes) {
  JournalReader reader(bytes.size());
  reader.Feed(bytes);
  return reader.Finish();
}

bool JournalReader::Feed(std::string_view bytes) {
  if (stopped_) return false;
  fed_ += bytes.size();
  if (pending_.empty()) {
    // The usual case: whole records read straight from the piece given.
    const std::size_t taken = Take(bytes);
    if (!stopped_) pending_.assign(bytes.substr(taken));
  } else {
    pending_ += bytes;
    pending_.erase(0, Take(pending_));
  }
  return !stopped_;
}

void JournalReader::Damaged(const char* why) {
  kept_.damage = why;
  stopped_ = true;
  pending_.clear();
  pending_.shrink_to_fit();
}

std::size_t JournalReader::Take(std::string_view bytes) {
  std::size_t at = 0;
  if (!header_) {
    if (bytes.size() < kJournalMagic.size()) return 0;
    if (bytes.substr(0, 7) != kJournalMagic.substr(0, 7)) {
      Damaged(kJournalNotATape);
      return 0;
    }
    // Every version up to this one's is read: a later one only adds to
    // what an earlier one wrote.
    if (static_cast<unsigned char>(bytes[7]) > static_cast<unsigned char>(kJournalMagic[7])) {
      newer_ = true;
      if (!readNewer_) {
        Damaged(kJournalNewer);
        return 0;
      }
    }
    header_ = true;
    at = kJournalMagic.size();
    kept_.soundBytes = at;
  }
  while (bytes.size() - at >= kRecordOverhead) {
    const auto kind = static_cast<JournalRecord>(bytes[at]);
    const std::uint64_t length = GetLE(bytes, at + 1, 4);
    if (length > kJournalMaxPayload) {
      Damaged(kJournalImpossibleLength);
      break;
    }
    if (bytes.size() - at - kRecordOverhead < length) break;  // its rest is to come
    const std::string_view covered = bytes.substr(at, 5 + length);
    if (Crc32(covered) != GetLE(bytes, at + 5 + length, 4)) {
      Damaged(kJournalBadChecksum);
      break;
    }
    const std::uint64_t end = kept_.soundBytes + kRecordOverhead + length;
    const std::string_view payload = covered.substr(5);
    if (keep_ == Keep::Spans
            ? !ApplyToSpans(kind, payload, kept_.soundBytes, end, kept_.spans, cleared_)
            : !Apply(kind, payload, size_ > end ? size_ - end : 0, kept_.runs)) {
      Damaged(kJournalNoSense);
      break;
    }
    at += kRecordOverhead + length;
    kept_.soundBytes = end;
  }
  return at;
}

KeptJournal JournalReader::Finish() {
  if (!stopped_) {
    if (!header_)
      kept_.damage = fed_ == 0 ? "" : kJournalNotATape;
    else if (!pending_.empty() && fed_ % kKernelPage == 0 && !HoldsWholeRecord(pending_))
      kept_.unfinished = true;
    else if (!pending_.empty())
      kept_.damage = kJournalCutShort;
  }
  if (!header_) kept_.soundBytes = 0;
  pending_.clear();
  if (!kept_.runs.empty()) kept_.runs.back().lines.shrink_to_fit();
  std::erase_if(kept_.runs, [](const KeptRun& run) { return run.lines.empty(); });
  std::erase_if(kept_.spans, [](const KeptRunSpan& run) { return run.lines == 0; });
  return std::move(kept_);
}

JournalReader JournalReader::OfRun(const KeptRunSpan& span) {
  // Offsets stay the journal's own, so that the lines' storage is taken for
  // what is left of the span.
  JournalReader reader(span.to);
  reader.header_ = true;
  reader.kept_.soundBytes = span.from;
  return reader;
}

std::string RunRecord(std::int64_t startedAt, std::string_view label) {
  std::string payload;
  PutLE(payload, static_cast<std::uint64_t>(startedAt), 8);
  payload += NoteBytes(label);
  return Record(JournalRecord::Run, payload);
}

void AppendRunRecords(std::string& out, const KeptRun& run) {
  out += RunRecord(run.startedAt, run.label);
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const auto it = run.extras.find(i);
    AppendLineRecord(out, run.lines[i], it == run.extras.end() ? nullptr : &it->second);
  }
}

std::string LineRecord(const TapeLine& line, const TapeLineExtra* extra) {
  std::string out;
  AppendLineRecord(out, line, extra);
  return out;
}

void AppendLineRecord(std::string& out, const TapeLine& line, const TapeLineExtra* extra) {
  std::string payload;
  PutLE(payload, std::bit_cast<std::uint64_t>(line.amount), 8);
  payload += static_cast<char>(line.mark);
  if (extra && !extra->Empty()) {
    const std::string_view text = std::string_view(extra->text).substr(0, kMaxText);
    payload +=
        static_cast<char>((extra->corrected ? kCorrectedFlag : 0) | (text.empty() ? 0 : kTextFlag));
    if (extra->corrected) PutLE(payload, std::bit_cast<std::uint64_t>(extra->originalAmount), 8);
    if (!text.empty()) {
      PutLE(payload, text.size(), 4);
      payload += text;
    }
    payload += LineNoteBytes(*extra);
  }
  AppendRecord(out, JournalRecord::Line, payload);
}

std::string TruncateRecord(std::uint64_t from) {
  std::string payload;
  PutLE(payload, from, 8);
  return Record(JournalRecord::Truncate, payload);
}

std::string NoteRecord(std::uint64_t line, std::string_view note) {
  std::string payload;
  PutLE(payload, line, 8);
  payload += NoteBytes(note);
  return Record(JournalRecord::Note, payload);
}

std::string ClearRecord() {
  return Record(JournalRecord::Clear, {});
}

std::size_t RecordsSizeOf(const KeptRun& run) {
  if (run.lines.empty()) return 0;
  std::size_t size =
      kRecordOverhead + 8 + NoteBytes(run.label).size() + run.lines.size() * (kRecordOverhead + 9);
  for (const auto& [line, extra] : run.extras) {
    if (extra.Empty()) continue;
    const std::size_t text = std::min(extra.text.size(), kMaxText);
    size += 1 + (extra.corrected ? 8 : 0) + (text ? 4 + text : 0) + LineNoteBytes(extra).size();
  }
  return size;
}

std::size_t JournalSizeOf(const std::vector<KeptRun>& runs) {
  std::size_t size = kJournalMagic.size();
  for (const KeptRun& run : runs) size += RecordsSizeOf(run);
  return size;
}

std::string JournalOf(const std::vector<KeptRun>& runs) {
  std::string out;
  out.reserve(JournalSizeOf(runs));
  out += kJournalMagic;
  for (const KeptRun& run : runs) {
    if (!run.lines.empty()) AppendRunRecords(out, run);
  }
  return out;
}

}  // namespace zumivo
