// The bookkeeper's lines wherever the tape goes: a day using every new
// command, with "#" lines typed as "0012.50" and "2026.12.16", comes back
// line for line (amount bits, mark, "#" text, note) after a restart from the
// kept tape and after saving and opening it as a file.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <bit>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CalculatorScript.h"
#include "KeptTape.h"
#include "TapeFileText.h"
#include "TapeLineText.h"

namespace zumivo {
namespace {

using testing::ScriptedCalculator;

// Every new mark once at least, and two "#" lines a number reading would
// spoil (leading zeros, two points).
constexpr std::string_view kDay =
    "Decimals:2 Count Rate:10 "
    "0 0 1 2 . 5 0 Cmd:# 2 0 2 6 . 1 2 . 1 6 Cmd:# "
    "1 0 0 + 2 0 0 * 1 5 Cmd:% + 5 Cmd:M+ 1 Cmd:M- Cmd:MR + "
    "1 1 0 Cmd:TaxOut + 1 0 0 Cmd:TaxIn + Total Total Cmd:GT Cmd:GT Cmd:MC";

using ExtraOf = std::function<const TapeLineExtra*(std::size_t)>;

// The lines as shown under 小数点 2, with each amount's bits and note.
std::string Render(const std::vector<TapeLine>& lines, const ExtraOf& extraOf) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const TapeLineExtra* extra = extraOf(i);
    char bits[17];
    std::snprintf(bits, sizeof bits, "%016llx",
                  static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(lines[i].amount)));
    out += TapeAmountText(lines[i], Separators{}, Decimals::Two, extra ? extra->text : "") + ' ' +
           std::string(MarkText(lines[i].mark)) + ' ' + bits;
    if (extra && !extra->note.empty()) out += " n=" + extra->note;
    out += '\n';
  }
  return out;
}

std::string Render(const KeptRun& run) {
  return Render(run.lines, [&run](std::size_t i) -> const TapeLineExtra* {
    const auto it = run.extras.find(i);
    return it == run.extras.end() ? nullptr : &it->second;
  });
}

class BookkeeperLinesKept : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/zumivo-lines-XXXXXX";
    root_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The day keyed with its tape kept; a note on the second "#" line.
  void KeyTheDay(KeptTape& kept, ScriptedCalculator& c) {
    kept.Open();
    kept.Follow(c.calculator.GetTape());
    c.Run(kDay);
    ASSERT_TRUE(c.failures.empty());
    c.calculator.GetTape().SetNote(1, "請求日");
  }

  KeptTapeOptions At(std::int64_t when) const {
    KeptTapeOptions options;
    options.startedAt = when;
    return options;
  }

  std::string root_;
};

TEST_F(BookkeeperLinesKept, EveryRoundTripGivesBackTheSameLines) {
  std::string keyed;
  {
    ScriptedCalculator c;
    KeptTape kept(root_, At(100));
    KeyTheDay(kept, c);
    const Tape& tape = c.calculator.GetTape();
    keyed = Render(tape.Lines(), [&tape](std::size_t i) { return tape.Extra(i); });
    std::set<std::string_view> marks;
    for (const TapeLine& line : tape.Lines()) marks.insert(MarkText(line.mark));
    for (const std::string_view mark :
         {"件", "G◇", "G*", "M+", "M-", "◇M", "*M", "%", "=", "税抜", "税", "税込", "#"})
      EXPECT_TRUE(marks.contains(mark)) << "the day prints no " << mark << " line";
  }
  ASSERT_NE(keyed.find("0012.50 # 0000000000000000\n2026.12.16 # 0000000000000000 n=請求日\n"),
            std::string::npos)
      << keyed;

  // The next start restores the day from the kept tape.
  KeptTape next(root_, At(200));
  const RestoredTape restored = next.Open();
  ASSERT_EQ(restored.runs.size(), 1u);
  EXPECT_EQ(Render(restored.runs[0]), keyed);

  // Saved as a file and opened again, with no disagreement: the "#" texts
  // are no amounts, and the results leave the totals as they were.
  std::string file;
  const KeptRun& run = restored.runs[0];
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const auto it = run.extras.find(i);
    AppendTapeFileLine(file, run.lines[i], it == run.extras.end() ? nullptr : &it->second,
                       Separators{}, Decimals::Two);
  }
  EXPECT_NE(file.find("0012.50\t#\t\t0000000000000000\n"), std::string::npos) << file;
  const OpenedTape opened = ReadTapeFile(file, Separators{});
  EXPECT_EQ(opened.refusal, "");
  EXPECT_EQ(opened.disagreements, std::vector<std::string>{});
  ASSERT_EQ(opened.runs.size(), 1u);
  EXPECT_EQ(Render(opened.runs[0]), keyed);
}

// A "#" line's text holding what the file's columns are made of comes back
// as typed, and a broken escape in it is refused.
TEST(BookkeeperLinesInFiles, ANonAddTextIsEscapedAsANoteIs) {
  TapeLineExtra extra;
  extra.text = "12\t34\\5";
  std::string file;
  AppendTapeFileLine(file, {0, TapeMark::NonAdd}, &extra, Separators{}, Decimals::Two);
  EXPECT_EQ(file, "12\\t34\\\\5\t#\t\t0000000000000000\n");
  const OpenedTape opened = ReadTapeFile(file, Separators{});
  ASSERT_EQ(opened.runs.size(), 1u);
  EXPECT_EQ(opened.runs[0].extras.at(0).text, extra.text);
  EXPECT_EQ(ReadTapeFile("12\\x\t#\t\t0000000000000000\n", Separators{}).refusal,
            "1 行目: # の行のエスケープが壊れています");
}

// A journal an earlier version wrote takes this version's header when this
// version goes on writing to it, so that the earlier version's program
// leaves it as it is rather than keeping the new lines aside as damage.
TEST_F(BookkeeperLinesKept, AnEarlierVersionsJournalTakesThisVersionsHeader) {
  const std::string journal = root_ + "/" + KeptTape::kFileName;
  std::filesystem::create_directories(root_);
  std::filesystem::permissions(root_, std::filesystem::perms::owner_all);
  {
    std::FILE* f = std::fopen(journal.c_str(), "wb");
    const std::string bytes =
        std::string("ZUMTAPE\x01", 8) + RunRecord(50) + LineRecord({1, TapeMark::Add}, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::filesystem::permissions(
        journal, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }
  KeptTape kept(root_, At(100));
  EXPECT_EQ(kept.Open().runs.size(), 1u);
  std::FILE* f = std::fopen(journal.c_str(), "rb");
  char header[8] = {};
  ASSERT_EQ(std::fread(header, 1, 8, f), 8u);
  std::fclose(f);
  EXPECT_EQ(std::string(header, 8), kJournalMagic);
}

}  // namespace
}  // namespace zumivo
