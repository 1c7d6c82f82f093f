// Corrections and deletions against the sessions they stand for: a random
// session is keyed, one keyed amount on its tape is corrected (or its line
// deleted), and the calculator, display and tape must equal, bit for bit,
// those of the same session keyed afresh with the amount changed (or with
// that amount and its key never keyed).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Calculator.h"
#include "FormatDisplay.h"
#include "HeadlessTextBox.h"
#include "MathErrors.h"
#include "ReadNumber.h"
#include "Stroke.h"

namespace zumivo {
namespace {

enum class Act { Amount, Key, Total, Paste, Repeat };
struct Action {
  Act act;
  std::string text;  // Amount: keypad digits and '.', 'b' for Backspace; Paste: the text
  VirtualKey key = 0;
};
using Session = std::vector<Action>;

struct Keyed {
  HeadlessTextBox box;
  Calculator calculator{box};
  std::vector<std::size_t> tapeAfter;  // the tape's size after each action
  bool operatorFailed = false;         // the last action was an operator key that failed
};

void Do(Keyed& k, const Action& a) {
  switch (a.act) {
    case Act::Amount:
      // After an operator key failed, its character is left in the display;
      // the user clears it (Delete) before keying the next amount.  A
      // correction keeps every amount as first read, so it cannot stand for
      // digits typed after that character.
      if (k.operatorFailed) Stroke(k.calculator, k.box, vk::Delete);
      for (const char c : a.text) {
        const VirtualKey key = c == '.'   ? vk::Decimal
                               : c == 'b' ? vk::Back
                                          : static_cast<VirtualKey>(vk::Numpad0 + (c - '0'));
        Stroke(k.calculator, k.box, key);
      }
      break;
    case Act::Key: {
      const bool failed = Stroke(k.calculator, k.box, a.key).has_value();
      k.operatorFailed = failed && (IsKeypadOperator(a.key) || a.key == vk::Return);
      k.tapeAfter.push_back(k.calculator.GetTape().Size());
      return;
    }
    case Act::Total: (void)MathFailureOf([&] { k.calculator.DoTotal(); }); break;
    case Act::Paste:
      k.box.SetClipboard(a.text);
      (void)MathFailureOf([&] { k.calculator.Paste(); });
      break;
    case Act::Repeat: {
      CalculatorOptions options = k.calculator.Options();
      options.repeat = !options.repeat;
      k.calculator.SetOptions(options);
      break;
    }
  }
  if (a.act != Act::Repeat) k.operatorFailed = false;
  k.tapeAfter.push_back(k.calculator.GetTape().Size());
}

void KeyAll(Keyed& k, const Session& session) {
  for (const Action& a : session) Do(k, a);
}

std::uint64_t Bits(double v) {
  return std::bit_cast<std::uint64_t>(v);
}

// Everything the user can see or the next key depends on, bit for bit.
std::string Picture(Keyed& k) {
  const CalculatorState& s = k.calculator.State();
  std::string out = "display '" + k.box.Text() + "' caret " + std::to_string(k.box.Caret()) +
                    " Sum " + std::to_string(Bits(s.Sum)) + " Entry " +
                    std::to_string(Bits(s.Entry)) + " Last " + std::to_string(Bits(s.LastResult)) +
                    " Shown " + std::to_string(s.ResultShown) + " Op " +
                    std::to_string(static_cast<int>(s.PendingOp)) + " Keyed " +
                    std::to_string(s.KeyedSinceTotal) + " Repeat " +
                    std::to_string(k.calculator.Options().repeat) + "\ntape";
  const Tape& tape = k.calculator.GetTape();
  for (std::size_t i = 0; i < tape.Size(); ++i) {
    out += "\n" + std::to_string(i) + ' ' + std::to_string(Bits(tape[i].amount)) + ' ' +
           FormatDisplay(tape[i].amount, Separators{}) + ' ' + std::string(MarkText(tape[i].mark));
  }
  return out;
}

std::string Describe(const Session& session) {
  std::string out;
  for (const Action& a : session) {
    switch (a.act) {
      case Act::Amount: out += "[" + a.text + "] "; break;
      case Act::Key: out += "k" + std::to_string(a.key) + ' '; break;
      case Act::Total: out += "T "; break;
      case Act::Paste: out += "P(" + a.text.substr(0, 12) + ") "; break;
      case Act::Repeat: out += "R "; break;
    }
  }
  return out;
}

class SessionMaker {
 public:
  explicit SessionMaker(std::uint64_t seed) : random_(seed) {}

  std::string Amount() {
    static const char* const amounts[] = {
        "0",     "1",   "2",   "3",  "7",     "10", "0.1", "1.5", "12345.67", "999999999",
        "0.001", "4b5", "12b", "3.", "65536", "0",  "0.0", "25",  "100",      "1b"};
    return amounts[Pick(std::size(amounts))];
  }

  std::string PasteText() {
    static const std::string texts[] = {"42",
                                        "-7.5",
                                        "1,234.5",
                                        "0",
                                        "-0",
                                        "1" + std::string(300, '0'),
                                        "9" + std::string(400, '9'),
                                        "abc"};
    return texts[Pick(std::size(texts))];
  }

  Session Make() {
    Session session;
    const std::size_t length = 5 + Pick(60);
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t roll = Pick(100);
      if (roll < 40) {
        session.push_back({Act::Amount, Amount()});
      } else if (roll < 58) {
        session.push_back({Act::Key, "", vk::Add});
      } else if (roll < 64) {
        session.push_back({Act::Key, "", vk::Subtract});
      } else if (roll < 67) {
        session.push_back({Act::Key, "", vk::Return});
      } else if (roll < 74) {
        session.push_back({Act::Key, "", vk::Multiply});
      } else if (roll < 80) {
        session.push_back({Act::Key, "", vk::Divide});
      } else if (roll < 85) {
        session.push_back({Act::Total, ""});
      } else if (roll < 87) {
        session.push_back({Act::Key, "", vk::Down});
      } else if (roll < 89) {
        session.push_back({Act::Key, "", vk::Escape});
      } else if (roll < 91) {
        session.push_back({Act::Key, "", vk::Delete});
      } else if (roll < 95) {
        session.push_back({Act::Paste, PasteText()});
      } else {
        session.push_back({Act::Repeat, ""});
      }
    }
    return session;
  }

  std::size_t Pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }

 private:
  std::mt19937_64 random_;
};

// The action whose keys wrote the line.
std::size_t ActionOfLine(const Keyed& k, std::size_t line) {
  std::size_t i = 0;
  while (k.tapeAfter[i] <= line) ++i;
  return i;
}

// The Amount actions that keyed the operator action's amount: every one
// since the last key that ended an amount (digits keyed one after another
// go on the same number), with the Repeat switches between them kept.
std::vector<std::size_t> AmountsBefore(const Session& session, std::size_t op) {
  std::vector<std::size_t> amounts;
  for (std::size_t i = op; i-- > 0;) {
    if (session[i].act == Act::Amount) {
      amounts.insert(amounts.begin(), i);
    } else if (session[i].act != Act::Repeat) {
      break;
    }
  }
  return amounts;
}

// Removes the actions, the last first so that the earlier places hold.
void Erase(Session& session, const std::vector<std::size_t>& places) {
  for (std::size_t i = places.size(); i-- > 0;) {
    session.erase(session.begin() + static_cast<std::ptrdiff_t>(places[i]));
  }
}

TEST(TapeCorrectionProperty, EditsEqualTheSessionKeyedWithTheEdit) {
  int corrections = 0;
  int deletions = 0;
  for (std::uint64_t seed = 1; seed <= 3000; ++seed) {
    SessionMaker maker(seed);
    Session session = maker.Make();
    Keyed edited;
    KeyAll(edited, session);
    // A few edits in a row on the same calculator, each against the
    // session with all edits so far keyed afresh.
    for (int edit = 0; edit < 3; ++edit) {
      std::vector<std::size_t> correctable;
      std::vector<std::size_t> deletable;
      const std::size_t lines = edited.calculator.GetTape().Size();
      for (std::size_t line = 0; line < lines; ++line) {
        if (edited.calculator.CanCorrect(line) == TapeEditRefusal::None)
          correctable.push_back(line);
        if (edited.calculator.CanDelete(line) == TapeEditRefusal::None) deletable.push_back(line);
      }
      if (correctable.empty()) break;
      // Where each line came from, in the session as keyed so far.
      Keyed reference;
      KeyAll(reference, session);
      const bool remove = !deletable.empty() && maker.Pick(3) == 0;
      const std::string before = Describe(session);
      std::size_t line = 0;
      if (remove) {
        line = deletable[maker.Pick(deletable.size())];
        const std::size_t op = ActionOfLine(reference, line);
        std::vector<std::size_t> keyed = AmountsBefore(session, op);
        ASSERT_FALSE(keyed.empty()) << "seed " << seed << " line " << line;
        keyed.push_back(op);
        Erase(session, keyed);
        ASSERT_EQ(edited.calculator.DeleteLine(line), TapeEditRefusal::None);
        ++deletions;
      } else {
        line = correctable[maker.Pick(correctable.size())];
        const std::size_t op = ActionOfLine(reference, line);
        double value = 0;
        if (session[op].act == Act::Paste) {
          session[op].text = maker.Pick(2) ? "-" + maker.Amount() : maker.Amount();
          // A Backspace in a pasted text is no edit: the pasted text is
          // read as it is.
          std::erase(session[op].text, 'b');
          value = ReadNumber(session[op].text);
        } else {
          std::vector<std::size_t> keyed = AmountsBefore(session, op);
          ASSERT_FALSE(keyed.empty()) << "seed " << seed << " line " << line;
          const std::size_t first = keyed.front();
          session[first].text = maker.Amount();
          keyed.erase(keyed.begin());
          Erase(session, keyed);
          // The amount is what the display reads when the operator key
          // comes, as it was for the keys first pressed.
          Keyed prefix;
          for (std::size_t i = 0; i < op - keyed.size(); ++i) Do(prefix, session[i]);
          value = prefix.calculator.State().Entry;
          // A result edited into a negative number reads as one, but no
          // amount can be corrected to one.
          if (std::signbit(value)) {
            ASSERT_EQ(edited.calculator.CorrectLine(line, value), TapeEditRefusal::Negative);
            break;
          }
        }
        ASSERT_EQ(edited.calculator.CorrectLine(line, value), TapeEditRefusal::None);
        ++corrections;
      }
      Keyed expected;
      KeyAll(expected, session);
      ASSERT_EQ(Picture(edited), Picture(expected))
          << "seed " << seed << (remove ? " deleting" : " correcting") << " line " << line
          << "\nwas:   " << before << "\nkeyed: " << Describe(session);
      // Keying on after the edit goes on from the edited state.  The display
      // is the same on both sides, so the user clears a failed key's
      // character from it or not as the session keyed afresh shows it.
      edited.operatorFailed = expected.operatorFailed;
      const Session more = maker.Make();
      KeyAll(edited, more);
      KeyAll(expected, more);
      session.insert(session.end(), more.begin(), more.end());
      ASSERT_EQ(Picture(edited), Picture(expected)) << "seed " << seed << " keying on";
    }
  }
  // The sessions must exercise both edits many times over.
  EXPECT_GT(corrections, 1500);
  EXPECT_GT(deletions, 300);
}

}  // namespace
}  // namespace zumivo
