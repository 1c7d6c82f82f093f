// Reading a tape file in the background: the lines are parsed as the file
// is read, a piece at a time, and the reading can be given up between two
// pieces.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Separators.h"
#include "TapeFileText.h"

namespace zumivo {

// The tape in the open file fd, read from where it stands to its end.  read
// counts the bytes read so far, for the one who shows the progress; once
// cancel is set, reading stops before the next piece and what was read is
// thrown away (the result is then empty, without refusal).
// size: the file's, for the lines to take their storage once.
OpenedTape LoadTapeFile(int fd, std::uint64_t size, const Separators& separators,
                        const std::atomic<bool>& cancel, std::atomic<std::uint64_t>& read);

// Each run labelled as LabelOpenedRuns says, and dated now: the runs as the
// window shows and keeps them.
void NameOpenedRuns(OpenedTape& opened, const std::string& fileName, std::int64_t now);

}  // namespace zumivo
