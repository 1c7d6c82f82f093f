// The kept tape's reader on any bytes: it never fails, its sound part reads
// again without damage, and what it restored survives being written anew
// (what compaction does) unchanged, bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "TapeJournal.h"

namespace {

bool SameRuns(const std::vector<zumivo::KeptRun>& a, const std::vector<zumivo::KeptRun>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].startedAt != b[r].startedAt || a[r].lines.size() != b[r].lines.size()) return false;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const zumivo::KeptJournal kept = zumivo::ReadJournal(bytes);
  if (kept.soundBytes > size || kept.damage.empty() != (kept.soundBytes == size)) std::abort();
  if (kept.soundBytes >= zumivo::kJournalMagic.size()) {
    const zumivo::KeptJournal again = zumivo::ReadJournal(bytes.substr(0, kept.soundBytes));
    if (!again.damage.empty() || !SameRuns(again.runs, kept.runs)) std::abort();
  }
  const std::string compacted = zumivo::JournalOf(kept.runs);
  if (compacted.size() != zumivo::JournalSizeOf(kept.runs)) std::abort();
  const zumivo::KeptJournal rewritten = zumivo::ReadJournal(compacted);
  if (!rewritten.damage.empty() || !SameRuns(rewritten.runs, kept.runs)) std::abort();
  return 0;
}
