/*
 * Streams a descriptor's bytes through one TapeFileReader, which carries unfinished rows between
 * pieces, then dates and labels the resulting runs in a separate step.
 */
#include "TapeFileLoad.h"

#include <string>

#include "RegularFile.h"

namespace zumivo {

OpenedTape LoadTapeFile(int fd, std::uint64_t size, const Separators& separators,
                        const std::atomic<bool>& cancel, std::atomic<std::uint64_t>& read) {
  TapeFileReader reader(separators, size);
  std::string why;
  const bool whole = ReadInPieces(
      fd, kMaxTapeFileBytes, kTooLargeForATape,
      [&](std::string_view piece) {
        if (cancel.load(std::memory_order_relaxed)) return false;
        read.fetch_add(piece.size(), std::memory_order_relaxed);
        return reader.Feed(piece);
      },
      why);
  // Tested before the read's outcome, so a cancel arriving even after the last piece yields an
  // empty result, not a refusal.
  if (cancel.load()) return {};
  if (!whole) {
    OpenedTape refused;
    refused.refusal = why;
    return refused;
  }
  return reader.Finish();
}

void NameOpenedRuns(OpenedTape& opened, const std::string& fileName, std::int64_t now) {
  for (KeptRun& run : opened.runs) run.startedAt = now;
  // Needs one label per run, as Finish leaves them.
  LabelOpenedRuns(opened, fileName);
}

}  // namespace zumivo
