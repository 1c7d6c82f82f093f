// The kept tape: what the journal restores, and that a journal cut short or
// damaged anywhere restores exactly its sound records and nothing else.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "FileSizeLimit.h"
#include "KeptTape.h"
#include "RunByRun.h"
#include "Tape.h"
#include "TapeJournal.h"

namespace zumivo {
namespace {

namespace fs = std::filesystem;

// The runs as text, every bit of each amount: "@5 | 4028000000000000 + n=rent | ...".
std::string Show(const std::vector<KeptRun>& runs) {
  std::string out;
  for (const KeptRun& run : runs) {
    out += "@" + std::to_string(run.startedAt);
    if (!run.label.empty()) out += "[" + run.label + "]";
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
      char bits[17];
      std::snprintf(
          bits, sizeof bits, "%016llx",
          static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(run.lines[i].amount)));
      out += std::string(" | ") + bits + " " + std::string(MarkText(run.lines[i].mark));
      if (const auto it = run.extras.find(i); it != run.extras.end()) {
        if (!it->second.text.empty()) out += " t=" + it->second.text;
        if (!it->second.note.empty()) out += " n=" + it->second.note;
        if (it->second.corrected)
          out += " was=" + std::to_string(std::bit_cast<std::uint64_t>(it->second.originalAmount));
      }
    }
    out += "\n";
  }
  return out;
}

// A journal built record by record, next to what each prefix of it must
// restore, worked out by hand rather than by the reader.
struct Script {
  std::string bytes{kJournalMagic};
  std::vector<std::size_t> ends;      // where each record ends
  std::vector<std::string> expected;  // Show() after each record
  std::vector<KeptRun> model;

  void Add(std::string record) {
    bytes += record;
    ends.push_back(bytes.size());
    std::vector<KeptRun> shown;
    for (const KeptRun& run : model)
      if (!run.lines.empty()) shown.push_back(run);
    expected.push_back(Show(shown));
  }
  void Run(std::int64_t at, std::string label = {}) {
    model.push_back({at, {}, {}, label});
    Add(RunRecord(at, label));
  }
  void Line(double amount, TapeMark mark, std::string note = {}, bool corrected = false,
            double original = 0, std::string text = {}) {
    TapeLineExtra extra{note, corrected, original, text};
    const bool hasExtra = !note.empty() || corrected || !text.empty();
    if (hasExtra) model.back().extras[model.back().lines.size()] = extra;
    model.back().lines.push_back({amount, mark});
    Add(LineRecord({amount, mark}, hasExtra ? &extra : nullptr));
  }
  void Truncate(std::size_t from) {
    model.back().lines.resize(from);
    std::erase_if(model.back().extras, [from](const auto& e) { return e.first >= from; });
    Add(TruncateRecord(from));
  }
  // A "#" line: the text as typed, and maybe a note.
  void Text(std::string text, std::string note = {}) {
    Line(0, TapeMark::NonAdd, std::move(note), false, 0, std::move(text));
  }
  void Note(std::size_t line, std::string note) {
    model.back().extras[line].note = note;
    if (model.back().extras[line].Empty()) model.back().extras.erase(line);
    Add(NoteRecord(line, note));
  }
  void Clear() {
    for (KeptRun& run : model) {
      run.lines.clear();
      run.extras.clear();
    }
    Add(ClearRecord());
  }
};

Script ADay() {
  Script s;
  s.Run(1'800'000'000);
  s.Line(12.5, TapeMark::Add, "rent");
  s.Line(3, TapeMark::Subtract);
  s.Line(9.5, TapeMark::Total);
  s.Clear();
  s.Line(-0.0, TapeMark::Pasted);
  s.Run(1'800'003'600);
  s.Line(0.1, TapeMark::Add);
  s.Line(std::nextafter(0.2, 1.0), TapeMark::Add);
  s.Line(0, TapeMark::ZeroDivide);
  s.Note(1, "taxi 東京");
  s.Truncate(1);
  s.Line(0.25, TapeMark::Add, "corrected", true, 0.5);
  s.Line(1e308, TapeMark::Multiply);
  s.Note(0, "");
  s.Run(1'800'007'200);  // a run that kept nothing
  s.Run(1'800'010'800);
  s.Line(std::numeric_limits<double>::infinity(), TapeMark::Pasted, "∞");
  s.Line(7, TapeMark::AllClear);
  s.Run(1'800'014'400, "月末 day.txt");  // opened from a tape file
  s.Line(2, TapeMark::Add, "x");
  s.Run(1'800'018'000);  // the bookkeeper's marks, and "#" texts as typed
  s.Text("0012.50");
  s.Text("2026.12.16", "請求日");
  s.Line(3, TapeMark::Count);
  s.Line(1.1, TapeMark::TaxIncluded);
  s.Note(0, "no. 12");
  s.Note(1, "");  // the note goes, the text stays
  s.Line(0.1, TapeMark::Tax, "", true, 0.2);
  return s;
}

TEST(TapeJournal, EveryRecordReadsBackAsWritten) {
  const Script s = ADay();
  const KeptJournal kept = ReadJournal(s.bytes);
  EXPECT_EQ(kept.damage, "");
  EXPECT_EQ(kept.soundBytes, s.bytes.size());
  EXPECT_EQ(Show(kept.runs), s.expected.back());
  // An earlier version's journal reads as it did.
  std::string earlier = s.bytes;
  earlier[7] = '\x01';
  EXPECT_EQ(Show(ReadJournal(earlier).runs), s.expected.back());
  // A plain line costs no more than the format says.
  EXPECT_EQ(LineRecord({1.5, TapeMark::Add}, nullptr).size(), 18u);
}

// The checksum is the zip CRC-32, and a record's bytes are the format's:
// writer and reader share both, so only pinned values show a change.
TEST(TapeJournal, RecordsAreTheDocumentedBytes) {
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  // 1.5 +: kind 2, length 9, the amount's bits, mark 0, the CRC-32.
  EXPECT_EQ(LineRecord({1.5, TapeMark::Add}, nullptr),
            std::string("\x02\x09\x00\x00\x00"
                        "\x00\x00\x00\x00\x00\x00\xf8\x3f\x00"
                        "\xd6\xbf\x49\x54",
                        18));
  // "0012.50 #": length 21, amount 0, mark 23, flags 2 (text), the text's
  // length and bytes, the CRC-32.
  TapeLineExtra text;
  text.text = "0012.50";
  EXPECT_EQ(LineRecord({0, TapeMark::NonAdd}, &text),
            std::string("\x02\x15\x00\x00\x00"
                        "\x00\x00\x00\x00\x00\x00\x00\x00\x17\x02"
                        "\x07\x00\x00\x00"
                        "0012.50"
                        "\x4b\xb9\xb2\x6c",
                        30));
}

// A line written after a Truncate takes none of the extras the line of
// that number had before: a deleted line's note does not come back on the
// line that moved up.
TEST(TapeJournal, ALineAfterATruncateHasNoneOfTheGoneLinesExtras) {
  Script s;
  s.Run(100);
  s.Line(1, TapeMark::Add, "kept");
  s.Line(2, TapeMark::Add, "gone", true, 4);
  s.Truncate(1);
  s.Line(3, TapeMark::Add);
  EXPECT_EQ(Show(ReadJournal(s.bytes).runs), s.expected.back());
  EXPECT_EQ(s.expected.back(), "@100 | 3ff0000000000000 + n=kept | 4008000000000000 +\n");
}

TEST(TapeJournal, CutAnywhereRestoresTheWholeRecordsBeforeTheCut) {
  const Script s = ADay();
  std::size_t record = 0;
  for (std::size_t cut = kJournalMagic.size(); cut < s.bytes.size(); ++cut) {
    while (s.ends[record] <= cut) ++record;
    const std::size_t sound = record == 0 ? kJournalMagic.size() : s.ends[record - 1];
    const KeptJournal kept = ReadJournal(std::string_view(s.bytes).substr(0, cut));
    ASSERT_EQ(kept.soundBytes, sound) << "cut at " << cut;
    EXPECT_EQ(kept.damage.empty(), cut == sound) << "cut at " << cut;
    EXPECT_EQ(Show(kept.runs), record == 0 ? "" : s.expected[record - 1]) << "cut at " << cut;
  }
}

TEST(TapeJournal, AChangedByteEndsTheSoundPartAtItsRecord) {
  const Script s = ADay();
  std::mt19937 random(16);
  for (int trial = 0; trial < 5000; ++trial) {
    std::string bytes = s.bytes;
    const std::size_t at = random() % bytes.size();
    bytes[at] = static_cast<char>(bytes[at] ^ (1 + random() % 255));
    const KeptJournal kept = ReadJournal(bytes);
    ASSERT_FALSE(kept.damage.empty()) << "byte " << at;
    if (at < kJournalMagic.size()) {
      EXPECT_EQ(kept.soundBytes, 0u);
      EXPECT_EQ(Show(kept.runs), "");
      continue;
    }
    std::size_t record = 0;
    while (s.ends[record] <= at) ++record;
    const std::size_t sound = record == 0 ? kJournalMagic.size() : s.ends[record - 1];
    ASSERT_EQ(kept.soundBytes, sound) << "byte " << at;
    EXPECT_EQ(Show(kept.runs), record == 0 ? "" : s.expected[record - 1]) << "byte " << at;
  }
}

// Read in pieces of any size, as from the disk, a journal restores what it
// restores read whole, with the same sound part and damage.
TEST(TapeJournal, ReadInPiecesRestoresWhatItRestoresWhole) {
  const Script s = ADay();
  std::string damaged = s.bytes;
  damaged[s.ends[5] + 3] ^= 0x20;
  for (const std::string& bytes : {s.bytes, s.bytes.substr(0, s.ends[8] + 5), damaged}) {
    const KeptJournal whole = ReadJournal(bytes);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{64}}) {
      JournalReader reader(bytes.size());
      for (std::size_t at = 0; at < bytes.size(); at += piece)
        if (!reader.Feed(std::string_view(bytes).substr(at, piece))) break;
      const KeptJournal read = reader.Finish();
      EXPECT_EQ(Show(read.runs), Show(whole.runs)) << "pieces of " << piece;
      EXPECT_EQ(read.soundBytes, whole.soundBytes) << "pieces of " << piece;
      EXPECT_EQ(read.damage, whole.damage) << "pieces of " << piece;
    }
  }
}

// A large journal is read run by run, the newest first, from where a first
// pass found each run: every prefix of a day's journal, and the same with a
// byte damaged in each record, restores what reading it whole does.
TEST(TapeJournal, ReadRunByRunRestoresWhatItRestoresWhole) {
  const Script s = ADay();
  std::vector<std::string> journals;
  for (std::size_t cut = kJournalMagic.size(); cut <= s.bytes.size(); ++cut)
    journals.push_back(s.bytes.substr(0, cut));
  for (const std::size_t end : s.ends) {
    std::string damaged = s.bytes;
    damaged[end - 5] ^= 0x01;  // the record's last payload byte, or its kind
    journals.push_back(damaged);
  }
  // A Clear that empties runs before its own, and records whose checksum
  // holds but which make no sense where they stand.
  Script cleared;
  cleared.Run(1);
  cleared.Line(1, TapeMark::Add);
  cleared.Run(2);
  cleared.Line(2, TapeMark::Add);
  cleared.Line(3, TapeMark::Add);
  for (const std::string& last :
       {ClearRecord(), TruncateRecord(2), TruncateRecord(3), NoteRecord(1, "x"), NoteRecord(2, "x"),
        LineRecord({4, static_cast<TapeMark>(99)}, nullptr)}) {
    journals.push_back(cleared.bytes + last + LineRecord({5, TapeMark::Add}, nullptr));
    journals.push_back(std::string(kJournalMagic) + last);
  }
  for (const std::string& bytes : journals) {
    const KeptJournal whole = ReadJournal(bytes);
    const KeptJournal runByRun = ReadRunByRun(bytes);
    ASSERT_EQ(Show(runByRun.runs), Show(whole.runs)) << bytes.size() << " bytes";
    EXPECT_EQ(runByRun.soundBytes, whole.soundBytes);
    EXPECT_EQ(runByRun.damage, whole.damage);
  }
}

TEST(TapeJournal, ForeignAndNewerFilesRestoreNothing) {
  struct Case {
    std::string bytes;
    const char* damage;
  } cases[] = {
      {"", ""},
      {"12.5\t+\n", kJournalNotATape},
      {std::string("ZUMTAPE\x03", 8) + RunRecord(1), kJournalNewer},
      {std::string(kJournalMagic) + std::string("\x09\0\0\0\0\0\0\0\0", 9), kJournalBadChecksum},
      {std::string(kJournalMagic) + LineRecord({1, TapeMark::Add}, nullptr), kJournalNoSense},
      {std::string(kJournalMagic) + std::string("\x02\xff\xff\xff\x7f\0\0\0\0", 9),
       kJournalImpossibleLength},
  };
  for (const Case& c : cases) {
    const KeptJournal kept = ReadJournal(c.bytes);
    EXPECT_EQ(kept.damage, c.damage) << c.bytes;
    EXPECT_TRUE(kept.runs.empty()) << c.bytes;
  }
}

class KeptTapeFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zumivo-kept-XXXXXX";
    root_ = mkdtemp(pattern);
    folder_ = root_ + "/state/zumivo";
  }
  void TearDown() override { fs::remove_all(root_); }
  // What the next start would restore once kept has written what it was
  // handed, read while this run still writes (as after a crash: nothing
  // closed, nothing flushed beyond write(2)).
  std::string Kept(KeptTape& running) const {
    running.KeepNow();
    const KeptJournal kept = ReadJournal(ReadFile(Journal()));
    return kept.damage + Show(kept.runs);
  }
  // Keeps a run of one line starting at when, as a whole earlier start.
  void KeepRun(std::int64_t when, double amount) const {
    Tape tape;
    KeptTape kept(folder_, At(when));
    kept.Open();
    kept.Follow(tape);
    tape.Append(amount, TapeMark::Add);
  }
  std::string Journal() const { return folder_ + "/" + KeptTape::kFileName; }
  std::string ReadFile(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void WriteFile(const std::string& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  static KeptTapeOptions At(std::int64_t when) {
    KeptTapeOptions options;
    options.startedAt = when;
    return options;
  }

  std::string root_;
  std::string folder_;
};

TEST_F(KeptTapeFolder, EachRunsLinesComeBackInTheNextRunPrivateToTheUser) {
  {
    Tape tape;
    KeptTape kept(folder_, At(100));
    const RestoredTape restored = kept.Open();
    EXPECT_EQ(restored.error, "");
    EXPECT_TRUE(restored.runs.empty());
    kept.Follow(tape);
    tape.Append(12.5, TapeMark::Add);
    tape.Append(0.1, TapeMark::Subtract);
    tape.SetNote(1, "bus");
  }
  {
    Tape tape;
    KeptTape kept(folder_, At(200));
    const RestoredTape restored = kept.Open();
    EXPECT_EQ(Show(restored.runs), "@100 | 4029000000000000 + | 3fb999999999999a - n=bus\n");
    kept.Follow(tape);
    tape.Append(1, TapeMark::Add);
  }
  {
    KeptTape kept(folder_, At(300));  // starts and ends without a key
    kept.Open();
  }
  Tape tape;
  KeptTape kept(folder_, At(400));
  EXPECT_EQ(Show(kept.Open().runs),
            "@100 | 4029000000000000 + | 3fb999999999999a - n=bus\n@200 | 3ff0000000000000 +\n");
  EXPECT_EQ(fs::status(folder_).permissions(), fs::perms::owner_all);
  EXPECT_EQ(fs::status(Journal()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // Cleared: nothing of any run comes back.
  kept.Follow(tape);
  tape.Clear();
  kept.KeepNow();
  KeptTape next(folder_, At(500));
  EXPECT_TRUE(next.Open().runs.empty());
}

// The runs are handed over the newest first, each as soon as it is read,
// before the older ones are: a large kept tape shows its newest lines
// while the rest is still being read.
TEST_F(KeptTapeFolder, TheNewestRunIsHandedOverBeforeTheOlderOnesAreRead) {
  for (const std::int64_t when : {100, 200, 300}) {
    Tape tape;
    KeptTape kept(folder_, At(when));
    kept.Open();
    kept.Follow(tape);
    for (int i = 0; i < 1000; ++i) tape.Append(static_cast<double>(when + i), TapeMark::Add);
    if (when == 200) tape.Clear();  // the run at 100 goes with it
    tape.Append(static_cast<double>(when), TapeMark::Subtract);
  }
  const std::string whole = Show(KeptTape(folder_, At(400)).Open().runs);
  std::uint64_t read = 0, size = 0;
  KeptTapeOptions options = At(500);
  options.reading = [&](std::uint64_t r, std::uint64_t s) { read = r, size = s; };
  KeptTape kept(folder_, options);
  std::vector<KeptRun> runs;
  std::vector<bool> readToTheEnd;
  const RestoredTape restored = kept.Open([&](KeptRun run) {
    runs.insert(runs.begin(), std::move(run));
    readToTheEnd.push_back(read == size);
  });
  EXPECT_EQ(restored.notKept, NotKept::No) << restored.error;
  EXPECT_TRUE(restored.runs.empty());
  EXPECT_EQ(readToTheEnd, (std::vector<bool>{false, true}));
  EXPECT_EQ(Show(runs), whole);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].startedAt, 200);
  EXPECT_EQ(runs[0].lines.size(), 1u);
  EXPECT_EQ(runs[1].lines.size(), 1001u);
}

TEST_F(KeptTapeFolder, ADamagedRestIsKeptAsideAndNewLinesFollowTheSoundPart) {
  Script s;
  s.Run(100);
  s.Line(5, TapeMark::Add);
  s.Line(6, TapeMark::Add);
  const std::string sound = s.bytes.substr(0, s.ends[1]);
  const std::string rest = s.bytes.substr(s.ends[1], 7) + "garbage";
  fs::create_directories(folder_);
  fs::permissions(folder_, fs::perms::owner_all);  // as the program makes it
  WriteFile(Journal(), sound + rest);
  {
    Tape tape;
    KeptTape kept(folder_, At(200));
    const RestoredTape restored = kept.Open();
    EXPECT_EQ(restored.damage, kJournalCutShort);
    EXPECT_EQ(restored.asidePath, Journal() + ".damaged-200");
    EXPECT_EQ(ReadFile(restored.asidePath), rest);
    EXPECT_EQ(Show(restored.runs), "@100 | 4014000000000000 +\n");
    kept.Follow(tape);
    tape.Append(7, TapeMark::Add);
  }
  KeptTape kept(folder_, At(300));
  const RestoredTape restored = kept.Open();
  EXPECT_EQ(restored.damage, "");
  EXPECT_EQ(Show(restored.runs), "@100 | 4014000000000000 +\n@200 | 401c000000000000 +\n");
}

// A SIGKILL stops a write at the end of one of the kernel's pages: the
// journal then ends inside a record.  Cut so at every byte of a last change
// of two lines, the next start shows the whole lines before the cut with no
// damage and nothing put aside, and its own lines follow them.  A journal
// ending inside a record off a page's end, or with whole records after the
// cut one (its length damaged), is damage as before.
TEST_F(KeptTapeFolder, AWriteCutShortByAKillIsDroppedWithoutDamage) {
  const std::string change =
      LineRecord({3, TapeMark::Add}, nullptr) + LineRecord({4, TapeMark::Subtract}, nullptr);
  std::string swallowing = change + LineRecord({6, TapeMark::Add}, nullptr);
  swallowing[1] = 100;  // the first line's length, damaged
  // An earlier run of one line, its note as long as makes the journal end
  // at `end` with `tail` after it.
  const auto journal = [](const std::string& tail, std::size_t end) {
    KeptRun run{100, {{5, TapeMark::Add}}, {}, {}};
    run.extras[0].note = std::string(end - tail.size() - JournalSizeOf({run}) - 1, 'n');
    return JournalOf({run}) + tail;
  };
  struct Case {
    std::string bytes;
    std::size_t lines;  // the earlier run's lines restored
    const char* damage;
  };
  std::vector<Case> cases;
  for (std::size_t cut = 1; cut < change.size(); ++cut)
    cases.push_back({journal(change.substr(0, cut), 8192), cut < 18 ? 1u : 2u, ""});
  cases.push_back({journal(change.substr(0, 5), 8191), 1, kJournalCutShort});
  cases.push_back({journal(swallowing, 8192), 1, kJournalCutShort});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " bytes ending with " +
                 std::to_string(c.bytes.size() - ReadJournal(c.bytes).soundBytes) + " unsound");
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::permissions(folder_, fs::perms::owner_all);  // as the program makes it
    WriteFile(Journal(), c.bytes);
    {
      Tape tape;
      KeptTape kept(folder_, At(200));
      const RestoredTape restored = kept.Open();
      EXPECT_EQ(restored.damage, c.damage);
      EXPECT_EQ(restored.asidePath.empty(), *c.damage == '\0');
      EXPECT_EQ(restored.notKept, NotKept::No) << restored.error;
      ASSERT_EQ(restored.runs.size(), 1u);
      EXPECT_EQ(restored.runs[0].lines.size(), c.lines);
      kept.Follow(tape);
      tape.Append(7, TapeMark::Add);
    }
    KeptTape next(folder_, At(300));
    const RestoredTape restored = next.Open();
    EXPECT_EQ(restored.damage, "");
    ASSERT_EQ(restored.runs.size(), 2u);
    EXPECT_EQ(restored.runs[0].lines.size(), c.lines);
    EXPECT_EQ(restored.runs[1].startedAt, 200);
    EXPECT_EQ(restored.runs[1].lines.size(), 1u);
  }
}

TEST_F(KeptTapeFolder, ALargeJournalMostlyClearedIsRewrittenAtStart) {
  KeptTapeOptions options = At(100);
  options.compactAbove = 1000;
  options.sync = false;
  {
    // Written by a run that does not compact while running.
    KeptTapeOptions writing = options;
    writing.compactAbove = KeptTapeOptions{}.compactAbove;
    Tape tape;
    KeptTape kept(folder_, writing);
    kept.Open();
    kept.Follow(tape);
    for (int i = 0; i < 200; ++i) tape.Append(i, TapeMark::Add);
    tape.Clear();
    tape.Append(42, TapeMark::Add);
  }
  const auto before = fs::file_size(Journal());
  options.startedAt = 200;
  Tape tape;
  KeptTape kept(folder_, options);
  EXPECT_EQ(Show(kept.Open().runs), "@100 | 4045000000000000 +\n");
  EXPECT_LT(fs::file_size(Journal()), before / 10);
  EXPECT_FALSE(fs::exists(Journal() + ".new"));
  kept.Follow(tape);
  tape.Append(1, TapeMark::Add);
  kept.KeepNow();
  KeptTape next(folder_, At(300));
  EXPECT_EQ(Show(next.Open().runs), "@100 | 4045000000000000 +\n@200 | 3ff0000000000000 +\n");
}

TEST_F(KeptTapeFolder, ASecondRunningCopyShowsTheHistoryButKeepsNothing) {
  Tape tape;
  KeptTape first(folder_, At(100));
  first.Open();
  first.Follow(tape);
  tape.Append(3, TapeMark::Add);
  first.KeepNow();
  Tape other;
  KeptTape second(folder_, At(200));
  const RestoredTape restored = second.Open();
  EXPECT_EQ(Show(restored.runs), "@100 | 4008000000000000 +\n");
  EXPECT_NE(restored.error, "");
  second.Follow(other);
  other.Append(9, TapeMark::Add);
  tape.Append(4, TapeMark::Add);
  first.KeepNow();
  KeptTape third(folder_, At(300));
  EXPECT_EQ(Show(third.Open().runs), "@100 | 4008000000000000 + | 4010000000000000 +\n");
}

// Undoing テープをクリア puts the earlier runs back on disk as well, in front
// of this run's lines, in the one write that brings the cleared lines back:
// a crash right after the undo finds everything, and the next start shows
// the runs in the order the window showed them.
TEST_F(KeptTapeFolder, AnUndoneClearKeepsTheEarlierRunsAgain) {
  const std::string earlier = "@100 | 3ff0000000000000 +\n@200 | 4000000000000000 +\n";
  struct Case {
    const char* name;
    bool keyAfterClear;  // a line keyed between the clear and its undo
    bool clearTwice;     // cleared, undone, cleared again (redo), undone
    std::string kept;    // what the next start shows
  } cases[] = {
      {"undo", false, false, earlier + "@300 | 4008000000000000 + | 4010000000000000 +\n"},
      {"key, undo", true, false,
       earlier + "@300 | 4008000000000000 + | 4010000000000000 + | 4014000000000000 +\n"},
      {"undo, redo, undo", true, true,
       earlier + "@300 | 4008000000000000 + | 4010000000000000 + | 4014000000000000 +\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder_);
    KeepRun(100, 1);
    KeepRun(200, 2);
    Tape tape;
    KeptTape kept(folder_, At(300));
    std::vector<KeptRun> history = kept.Open().runs;
    kept.Follow(tape);
    tape.Append(3, TapeMark::Add);
    tape.Append(4, TapeMark::Add);
    Tape::Contents cleared = tape.TakeContents();
    EXPECT_EQ(Kept(kept), "");
    if (c.keyAfterClear) tape.Append(5, TapeMark::Add);
    if (c.clearTwice) {
      kept.KeepEarlierRuns(history);
      tape.PrependContents(std::move(cleared));
      cleared = tape.TakeContents();
      EXPECT_EQ(Kept(kept), "");
    }
    kept.KeepEarlierRuns(history);
    tape.PrependContents(std::move(cleared));
    EXPECT_EQ(Kept(kept), c.kept);
    // This run goes on after the runs put back.
    tape.Append(6, TapeMark::Add);
    EXPECT_EQ(Kept(kept), c.kept.substr(0, c.kept.size() - 1) + " | 4018000000000000 +\n");
  }
}

// A tape opened from a file is kept with its divider's label, between the
// earlier runs and this run's lines, as the window shows it.
TEST_F(KeptTapeFolder, AnOpenedTapeIsKeptWithItsLabel) {
  KeepRun(100, 1);
  Tape tape;
  KeptTape kept(folder_, At(200));
  kept.Open();
  kept.Follow(tape);
  tape.Append(3, TapeMark::Add);
  KeptRun opened{
      150, {{7, TapeMark::Add}, {7, TapeMark::Total}}, {{0, {"家賃", false, 0, {}}}}, "day.txt"};
  kept.KeepEarlierRuns({opened});
  kept.KeepNow();
  EXPECT_EQ(Kept(kept),
            "@100 | 3ff0000000000000 +\n"
            "@150[day.txt] | 401c000000000000 + n=家賃 | 401c000000000000 ◇\n"
            "@200 | 4008000000000000 +\n");
  kept.KeepNow();  // nothing waits: nothing written twice
  EXPECT_EQ(Kept(kept),
            "@100 | 3ff0000000000000 +\n"
            "@150[day.txt] | 401c000000000000 + n=家賃 | 401c000000000000 ◇\n"
            "@200 | 4008000000000000 +\n");
}

using zumivo::testing::FileSizeLimit;

// When a write fails while keying, the user is told once, the tape goes on
// in memory, and the journal keeps whole records only: the next start reads
// it without damage.
TEST_F(KeptTapeFolder, AFailedWriteIsToldOnceAndLeavesTheJournalWhole) {
  const char* fullDisk = std::getenv("ZUMIVO_FULL_DISK");
  enum class Way { FileSizeLimit, Removed, FullDisk };
  for (const Way way : {Way::FileSizeLimit, Way::Removed, Way::FullDisk}) {
    if (way == Way::FullDisk && !fullDisk) continue;
    SCOPED_TRACE(static_cast<int>(way));
    const std::string folder = way == Way::FullDisk ? std::string(fullDisk) + "/zumivo" : folder_;
    fs::remove_all(folder);
    Tape tape;
    KeptTape kept(folder, At(100));
    ASSERT_EQ(kept.Open().error, "");
    std::vector<std::string> told;
    kept.OnWriteStopped([&](const std::string& why) { told.push_back(why); });
    kept.Follow(tape);
    tape.Append(1, TapeMark::Add);  // the run and its first line
    kept.KeepNow();
    const auto before = fs::file_size(folder + "/" + KeptTape::kFileName);
    std::string filler;
    {
      std::optional<FileSizeLimit> limit;
      if (way == Way::FileSizeLimit) limit.emplace(before + 18 * 3 + 7);
      if (way == Way::Removed) fs::remove(folder + "/" + KeptTape::kFileName);
      if (way == Way::FullDisk) {
        std::ofstream fill(std::string(fullDisk) + "/filler", std::ios::binary);
        const std::string block(512, 'x');
        while (fill.write(block.data(), block.size()) && fill.flush()) {
        }
      }
      // Past the file system's block the journal already has.
      for (int i = 2; i <= 400; ++i) tape.Append(i, TapeMark::Add);
      kept.KeepNow();
    }
    if (way == Way::FullDisk) fs::remove(std::string(fullDisk) + "/filler");
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], kept.WriteError());
    EXPECT_NE(told[0].find(KeptTape::kFileName), std::string::npos) << told[0];
    EXPECT_EQ(tape.Size(), 400u);  // the tape itself lost nothing
    if (way == Way::Removed) continue;
    const KeptJournal read = ReadJournal(ReadFile(folder + "/" + KeptTape::kFileName));
    EXPECT_EQ(read.damage, "");
    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_GE(read.runs[0].lines.size(), 1u);
    EXPECT_LT(read.runs[0].lines.size(), 400u);
    for (std::size_t i = 0; i < read.runs[0].lines.size(); ++i)
      EXPECT_EQ(read.runs[0].lines[i].amount, static_cast<double>(i + 1));
  }
}

}  // namespace
}  // namespace zumivo
