// The kept tape's reader on any bytes: it never fails, its sound part reads
// again without damage, and what it restored survives being written anew
// (what compaction does) unchanged, bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "RunByRun.h"
#include "TapeJournal.h"

namespace {

bool SameRuns(const std::vector<zumivo::KeptRun>& a, const std::vector<zumivo::KeptRun>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].startedAt != b[r].startedAt || a[r].label != b[r].label ||
        a[r].lines.size() != b[r].lines.size())
      return false;
    for (std::size_t i = 0; i < a[r].lines.size(); ++i) {
      if (std::bit_cast<std::uint64_t>(a[r].lines[i].amount) !=
              std::bit_cast<std::uint64_t>(b[r].lines[i].amount) ||
          a[r].lines[i].mark != b[r].lines[i].mark)
        return false;
    }
    if (a[r].extras.size() != b[r].extras.size()) return false;
    for (const auto& [line, extra] : a[r].extras) {
      const auto it = b[r].extras.find(line);
      if (it == b[r].extras.end() || it->second.note != extra.note ||
          it->second.corrected != extra.corrected ||
          std::bit_cast<std::uint64_t>(it->second.originalAmount) !=
              std::bit_cast<std::uint64_t>(extra.originalAmount))
        return false;
    }
  }
  return true;
}

// The fuzzer cannot guess checksums: half of the inputs get a valid header
// and every record's checksum filled in, so that the records themselves
// (kinds, lengths, line numbers, notes) are explored too.
std::string WithChecksums(std::string_view input) {
  std::string bytes(zumivo::kJournalMagic);
  bytes += input;
  for (std::size_t at = zumivo::kJournalMagic.size(); bytes.size() - at >= 9;) {
    std::uint32_t length = 0;
    for (int i = 0; i < 4; ++i)
      length |= std::uint32_t{static_cast<unsigned char>(bytes[at + 1 + i])} << (8 * i);
    if (length > bytes.size() - at - 9) break;
    const std::uint32_t crc = zumivo::Crc32(std::string_view(bytes).substr(at, 5 + length));
    for (int i = 0; i < 4; ++i) bytes[at + 5 + length + i] = static_cast<char>(crc >> (8 * i));
    at += 9 + length;
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string checked;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) {
    checked = WithChecksums(bytes.substr(1));
    bytes = checked;
  }
  size = bytes.size();
  const zumivo::KeptJournal kept = zumivo::ReadJournal(bytes);
  // The rest after the sound part is damage, or one record cut short.
  if (kept.soundBytes > size ||
      (kept.damage.empty() && !kept.unfinished) != (kept.soundBytes == size) ||
      (!kept.damage.empty() && kept.unfinished))
    std::abort();
  if (kept.soundBytes >= zumivo::kJournalMagic.size()) {
    const zumivo::KeptJournal again = zumivo::ReadJournal(bytes.substr(0, kept.soundBytes));
    if (!again.damage.empty() || !SameRuns(again.runs, kept.runs)) std::abort();
  }
  // Read run by run from where a first pass found each, the newest first,
  // as a large kept tape is.
  const zumivo::KeptJournal runByRun = zumivo::ReadRunByRun(bytes);
  if (runByRun.soundBytes != kept.soundBytes || runByRun.damage != kept.damage ||
      !SameRuns(runByRun.runs, kept.runs))
    std::abort();
  const std::string compacted = zumivo::JournalOf(kept.runs);
  if (compacted.size() != zumivo::JournalSizeOf(kept.runs)) std::abort();
  const zumivo::KeptJournal rewritten = zumivo::ReadJournal(compacted);
  if (!rewritten.damage.empty() || !SameRuns(rewritten.runs, kept.runs)) std::abort();
  return 0;
}
