// Editing the tape: the driver's requests and refusals, what observers hear,
// notes that stay with their lines, and edits undone.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "BatchSession.h"
#include "CalculatorScript.h"

namespace zumivo {
namespace {

// 12 +, 3 × 4 +, Total: "12 +", "3 ×", "4 =", "12 +", "24 ◇".
constexpr const char* kColumn[] = {"stroke 97",  "stroke 98",  "stroke 107", "stroke 99",
                                   "stroke 106", "stroke 100", "stroke 107", "total"};

TEST(TapeEdits, DriverCorrectsDeletesAndNotesOrRefusesChangingNothing) {
  BatchSession s;
  for (const char* request : kColumn) s.Answer(request);
  const std::pair<const char*, const char*> dialogue[] = {
      // 5 in place of 12: the total that Total shows follows.
      {"tapefix 0 4014000000000000",
       "3137 Sum=4031000000000000 Entry=4031000000000000 Last=0000000000000000 Shown=1 Op=9"},
      {"tape",
       "tape 5 4014000000000000,+ 4008000000000000,× 4010000000000000,= 4028000000000000,+ "
       "4031000000000000,◇"},
      {"tapefix 3 4014000000000000", "error: the line holds no keyed amount"},
      {"tapefix 5 4014000000000000", "error: no such tape line"},
      {"tapefix 0 7ff0000000000000", "error: the amount is not finite"},
      {"tapefix 0 7ff8000000000000", "error: the amount is not finite"},
      {"tapefix 0 c014000000000000", "error: only a P line may hold a negative amount"},
      {"tapefix 0 8000000000000000", "error: only a P line may hold a negative amount"},
      {"tapefix x 4014000000000000", "error: tapefix takes a decimal line number"},
      {"tapefix 0 4014", "error: tapefix takes 16 lower-case hex digits"},
      {"tapedel 1", "error: only a keyed + or - line can be deleted"},
      {"tapedel 4", "error: the line holds no keyed amount"},
      {"tapedel 9", "error: no such tape line"},
      // Nothing of the refused requests changed anything.
      {"tape",
       "tape 5 4014000000000000,+ 4008000000000000,× 4010000000000000,= 4028000000000000,+ "
       "4031000000000000,◇"},
      {"tapenote 3 616263", "ok"},
      {"tapenote 9 61", "error: no such tape line"},
      {"tapenote 0 6", "error: tapenote takes lower-case hex bytes"},
      // The deleted line's amount and key never were: the note stays with
      // its line, one place up.
      {"tapedel 0",
       "3132 Sum=4028000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=1 Op=9"},
      {"tape",
       "tape 4 4008000000000000,× 4010000000000000,= 4028000000000000,+,616263 "
       "4028000000000000,◇"},
      {"tapenote 2", "ok"},
      {"tape",
       "tape 4 4008000000000000,× 4010000000000000,= 4028000000000000,+ 4028000000000000,◇"},
      // A pasted number may be corrected to a negative one.
      {"paste 2d35",
       "2d35 Sum=c014000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=1 Op=9"},
      {"tapefix 4 c000000000000000",
       "2d32 Sum=c000000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=1 Op=9"},
  };
  for (const auto& [request, answer] : dialogue) EXPECT_EQ(s.Answer(request), answer) << request;
}

// Keeps what it heard, one word per notice.
class Listener final : public TapeObserver {
 public:
  void LinesAppended(std::size_t from) override {
    heard += "appended " + std::to_string(from) + ";";
  }
  void LinesReplaced(std::size_t from, std::size_t oldSize) override {
    heard += "replaced " + std::to_string(from) + " of " + std::to_string(oldSize) + ";";
  }
  void NoteChanged(std::size_t line) override { heard += "note " + std::to_string(line) + ";"; }
  void Cleared() override { heard += "cleared;"; }
  std::string heard;
};

// What the keys did is read from the tape; their failures go unread.
struct Machine : testing::ScriptedCalculator {
  void Key(std::string_view script) { Run(script); }
  std::string Tape() {
    std::string out;
    const zumivo::Tape& tape = calculator.GetTape();
    for (std::size_t i = 0; i < tape.Size(); ++i) {
      out += std::to_string(tape[i].amount) + std::string(MarkText(tape[i].mark));
      if (!tape.Note(i).empty()) out += "[" + std::string(tape.Note(i)) + "]";
      if (const TapeLineExtra* e = tape.Extra(i); e && e->corrected) {
        out += "(was " + std::to_string(e->originalAmount) + ")";
      }
      out += ' ';
    }
    return out;
  }
};

TEST(TapeEdits, ObserversHearOneReplacementFromTheEditedLine) {
  Machine m;
  // 1 + 2 + 3 + ... 40 lines, so that the replay starts from a checkpoint
  // before the line, not from it.
  for (int i = 0; i < 40; ++i) m.Key(std::to_string(1 + i % 9) + " +");
  Listener listener;
  m.calculator.GetTape().AddObserver(&listener);
  ASSERT_EQ(m.calculator.CorrectLine(37, 5), TapeEditRefusal::None);
  ASSERT_EQ(m.calculator.DeleteLine(38), TapeEditRefusal::None);
  m.calculator.GetTape().RemoveObserver(&listener);
  EXPECT_EQ(listener.heard, "replaced 37 of 40;replaced 38 of 40;");
  EXPECT_EQ(m.calculator.GetTape().Size(), 39u);
}

// A keyed + or - line can be deleted; the × and = lines hold keyed amounts
// but are no lines of the total, and the + after the = is worked out.
TEST(TapeEdits, OnlyKeyedPlusAndMinusLinesAreDeleted) {
  Machine m;
  m.Key("7 + 3 - 2 * 4 +");  // "7 +", "3 -", "2 ×", "4 =", "8 +"
  const TapeEditRefusal deletable[] = {TapeEditRefusal::None, TapeEditRefusal::None,
                                       TapeEditRefusal::NotDeletable, TapeEditRefusal::NotDeletable,
                                       TapeEditRefusal::NotKeyed};
  for (std::size_t line = 0; line < std::size(deletable); ++line)
    EXPECT_EQ(m.calculator.CanDelete(line), deletable[line]) << "line " << line;
  ASSERT_EQ(m.calculator.DeleteLine(1), TapeEditRefusal::None);
  EXPECT_EQ(m.Tape(), "7.000000+ 2.000000× 4.000000= 8.000000+ ");
  EXPECT_EQ(m.calculator.State().Sum, 15.0);
}

TEST(TapeEdits, NotesAndCorrectionMarksStayWithTheirLines) {
  Machine m;
  // 7 + 8 + Total, 3 -: "7 +", "8 +", "15 ◇", "3 -" (the amount keyed after the Total counts).
  m.Key("7 + 8 + Down 3 -");
  Tape& tape = m.calculator.GetTape();
  tape.SetNote(1, "taxi");
  tape.SetNote(2, "week");
  tape.SetNote(3, "refund");
  ASSERT_EQ(m.calculator.CorrectLine(0, 9), TapeEditRefusal::None);
  EXPECT_EQ(m.Tape(),
            "9.000000+(was 7.000000) 8.000000+[taxi] 17.000000◇[week] 3.000000-[refund] ");
  // Corrected twice: the original stays the amount first keyed; back to it,
  // the line is no longer marked.
  ASSERT_EQ(m.calculator.CorrectLine(0, 4), TapeEditRefusal::None);
  EXPECT_EQ(m.Tape().substr(0, 23), "4.000000+(was 7.000000)");
  ASSERT_EQ(m.calculator.CorrectLine(0, 7), TapeEditRefusal::None);
  DeletedStep deleted;
  ASSERT_EQ(m.calculator.DeleteLine(1, &deleted), TapeEditRefusal::None);
  EXPECT_EQ(m.Tape(), "7.000000+ 7.000000◇[week] 3.000000-[refund] ");
  m.calculator.UndeleteLine(deleted);
  tape.SetNote(1, "taxi");
  EXPECT_EQ(m.Tape(), "7.000000+ 8.000000+[taxi] 15.000000◇[week] 3.000000-[refund] ");
}

TEST(TapeEdits, ClearedTapeComesBackInFrontOfTheNewLinesAndStaysCorrectable) {
  Machine m;
  m.Key("2 + 3 +");
  Calculator::ClearedTape cleared = m.calculator.ClearTape();
  EXPECT_EQ(m.Tape(), "");
  m.Key("4 +");
  m.calculator.RestoreClearedTape(std::move(cleared));
  EXPECT_EQ(m.Tape(), "2.000000+ 3.000000+ 4.000000+ ");
  ASSERT_EQ(m.calculator.CorrectLine(0, 1), TapeEditRefusal::None);
  EXPECT_EQ(m.calculator.State().Sum, 8.0);
  ASSERT_EQ(m.calculator.CorrectLine(2, 6), TapeEditRefusal::None);
  EXPECT_EQ(m.calculator.State().Sum, 10.0);
}

// Restored in front of a line keyed since, the newest line is corrected
// first: the states kept after the newest keys must have moved with them.
TEST(TapeEdits, NewestLineCorrectedFirstAfterTheClearedTapeCameBack) {
  Machine m;
  m.Key("2 + 3 +");
  Calculator::ClearedTape cleared = m.calculator.ClearTape();
  m.Key("4 + 5 + 6 +");
  m.calculator.RestoreClearedTape(std::move(cleared));
  ASSERT_EQ(m.calculator.CorrectLine(4, 1), TapeEditRefusal::None);
  EXPECT_EQ(m.Tape(), "2.000000+ 3.000000+ 4.000000+ 5.000000+ 1.000000+(was 6.000000) ");
  EXPECT_EQ(m.calculator.State().Sum, 15.0);
  EXPECT_EQ(m.box.Text(), "15");
}

// Whether any line has a note is counted as notes come and go, through
// every edit that moves, drops or brings back a line's extras.
TEST(TapeEdits, WhetherAnyLineHasANoteFollowsEveryEdit) {
  Machine m;
  m.Key("7 + 8 + 9 +");
  Tape& tape = m.calculator.GetTape();
  DeletedStep deleted;
  Calculator::ClearedTape cleared;
  const std::pair<const char*, std::function<void()>> edits[] = {
      {"a note", [&] { tape.SetNote(1, "taxi"); }},
      {"a second note", [&] { tape.SetNote(2, "bus"); }},
      {"one of them cleared", [&] { tape.SetNote(2, ""); }},
      {"a correction before the noted line",
       [&] { EXPECT_EQ(m.calculator.CorrectLine(0, 5), TapeEditRefusal::None); }},
      {"a correction of the noted line",
       [&] { EXPECT_EQ(m.calculator.CorrectLine(1, 6), TapeEditRefusal::None); }},
      {"the noted line deleted",
       [&] { EXPECT_EQ(m.calculator.DeleteLine(1, &deleted), TapeEditRefusal::None); }},
      {"the deletion undone (its note is the editor's to bring back)",
       [&] { m.calculator.UndeleteLine(deleted); }},
      {"a note on a corrected line", [&] { tape.SetNote(0, "fare"); }},
      {"the tape cleared", [&] { cleared = m.calculator.ClearTape(); }},
      {"a line keyed after the clear", [&] { m.Key("1 +"); }},
      {"the cleared tape back", [&] { m.calculator.RestoreClearedTape(std::move(cleared)); }},
      {"that note cleared", [&] { tape.SetNote(0, ""); }},
      {"a note on the line keyed after the clear", [&] { tape.SetNote(3, "tip"); }},
      {"the tape cleared for good", [&] { tape.Clear(); }},
  };
  for (const auto& [what, edit] : edits) {
    edit();
    bool any = false;
    for (std::size_t line = 0; line < tape.Size(); ++line) any = any || !tape.Note(line).empty();
    EXPECT_EQ(tape.HasNotes(), any) << "after " << what;
  }
}

TEST(TapeEdits, DigitsStillBeingKeyedStayWithTheirCaret) {
  Machine m;
  m.Key("2 + 3 4 Home");
  const std::size_t caret = m.box.Caret();
  ASSERT_EQ(m.calculator.CorrectLine(0, 5), TapeEditRefusal::None);
  EXPECT_EQ(m.box.Text(), "34");
  EXPECT_EQ(m.box.Caret(), caret);
  // The digits keyed are still the next amount.
  m.Key("+");
  EXPECT_EQ(m.calculator.State().Sum, 39.0);
}

}  // namespace
}  // namespace zumivo
