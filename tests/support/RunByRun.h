// A journal read as the kept tape reads a large one: first where each run
// lies, then each run from its own span alone (the newest first).  It must
// restore what reading the journal whole restores.
#pragma once

#include <string_view>

#include "TapeJournal.h"

namespace zumivo {

// The runs oldest first, with the first pass's sound part and damage; a
// run whose span does not read back as one whole run is left out, so that
// comparing with the whole reading fails.
inline KeptJournal ReadRunByRun(std::string_view bytes) {
  JournalReader places(bytes.size(), false, JournalReader::Keep::Spans);
  places.Feed(bytes);
  KeptJournal found = places.Finish();
  found.runs.resize(found.spans.size());
  for (std::size_t i = found.spans.size(); i-- > 0;) {
    const KeptRunSpan& span = found.spans[i];
    JournalReader reader = JournalReader::OfRun(span);
    reader.Feed(bytes.substr(span.from, span.to - span.from));
    KeptJournal run = reader.Finish();
    if (run.damage.empty() && run.soundBytes == span.to && run.runs.size() == 1)
      found.runs[i] = std::move(run.runs.front());
  }
  std::erase_if(found.runs, [](const KeptRun& run) { return run.lines.empty(); });
  return found;
}

}  // namespace zumivo
