/*
 * Turns one request line into one answer line by driving a calculator over a headless text box.
 * Answer splits the line at spaces, finds the verb in a table and passes the remaining words to
 * that verb's function. Malformed arguments are answered with an error before any session state
 * changes. Requests that act on the calculator mostly answer with StateLine, plain settings with
 * "ok". The box, the calculator and the separators live on between requests, so an answer can
 * depend on what came before it.
 */
#include "BatchSession.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "DecimalSelector.h"
#include "MathErrors.h"
#include "ReadNumber.h"
#include "Separators.h"
#include "Stroke.h"
#include "TaxRate.h"

namespace zumivo {
namespace {

// Lower case only, the same digits HexValue accepts, so hex taken from an answer can be sent back
// as an argument.
constexpr char kHexDigits[] = "0123456789abcdef";

// The bit pattern of the double, highest digit first, so that comparing two answers is exact and
// no decimal rounding hides a difference. 1.0 gives 3ff0000000000000, and -0.0 (8000000000000000)
// stays distinct from 0.0.
std::string Hex16(double value) {
  auto bits = std::bit_cast<std::uint64_t>(value);
  std::string out(16, '0');
  // Filled from the right: the lowest four bits go to out[15], then the shift brings down the next
  // four.
  for (int i = 15; i >= 0; --i, bits >>= 4) out[i] = kHexDigits[bits & 15];
  return out;
}

// Two digits a byte, so that text holding spaces or line breaks still makes one word of an answer;
// "12" gives 3132.
std::string HexBytes(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  // Unsigned, because a byte above 7F is negative where plain char is signed, and c >> 4 would
  // then index before the table.
  for (const unsigned char c : bytes) {
    out += kHexDigits[c >> 4];
    out += kHexDigits[c & 15];
  }
  return out;
}

// -1 stands for any other character, upper-case A to F included; callers must test for it before
// using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The inverse of HexBytes. An odd length or a foreign digit gives nullopt, but empty input is
// valid and gives the empty string, which the handlers rely on when the argument is left out.
std::optional<std::string> ParseHexBytes(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string out;
  out.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = HexValue(hex[i]);
    const int low = HexValue(hex[i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "31" high is 3 and low is 1, so 3 * 16 + 1 = 49, the character '1'.
    out += static_cast<char>(high * 16 + low);
  }
  return out;
}

// The inverse of Hex16. Any 64-bit pattern is accepted, infinities and NaN included; whether such
// a value is allowed is for the caller to settle.
std::optional<double> ParseHex16(std::string_view hex) {
  if (hex.size() != 16) return std::nullopt;
  std::uint64_t bits = 0;
  for (const char c : hex) {
    const int v = HexValue(c);
    if (v < 0) return std::nullopt;
    // Sixteen digits of four bits fill the 64 exactly; with a longer text the first digits would
    // be shifted out, hence the length check above.
    bits = bits << 4 | static_cast<unsigned>(v);
  }
  return std::bit_cast<double>(bits);
}

// Splits at single spaces; "read" alone and "read " both give an empty
// argument list or an empty argument, which both mean the empty text.
std::vector<std::string_view> Words(std::string_view line) {
  // The words are views into the line, which must outlive them.
  std::vector<std::string_view> words;
  // Stops once nothing follows a space, so a trailing space adds no word: "read " gives "read"
  // alone, while two spaces inside a line give an empty word between its neighbours.
  while (!line.empty()) {
    const std::size_t space = line.find(' ');
    // Without a further space the length is npos, and substr takes the whole rest.
    words.push_back(line.substr(0, space));
    if (space == std::string_view::npos) break;
    line.remove_prefix(space + 1);
  }
  return words;
}

std::string Error(std::string_view why) {
  return "error: " + std::string(why);
}

// How a bad request is quoted back: at most kEchoedBytes of it, every byte
// outside printable ASCII (and the backslash itself, so that the quote reads
// back unambiguously) written as \xNN, "..." when cut.  An answer must stay
// one line of printable ASCII whatever came in: a raw CR, form feed or
// non-UTF-8 byte splits or garbles the answer for line-oriented readers.
constexpr std::size_t kEchoedBytes = 24;

std::string Echo(std::string_view request) {
  std::string out;
  // The limit counts request bytes, not written characters: 24 control bytes become 96 characters
  // before the dots. substr cuts at the end of a shorter request by itself.
  for (const unsigned char c : request.substr(0, kEchoedBytes)) {
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHexDigits[c >> 4];
      out += kHexDigits[c & 15];
    }
  }
  if (request.size() > kEchoedBytes) out += "...";
  return out;
}

// Why a line cannot be edited, as the driver words it.
std::string_view RefusalText(TapeEditRefusal why) {
  // None leads to the empty text below; callers compare with None first and ask for words only
  // after a refusal.
  switch (why) {
    case TapeEditRefusal::None: break;
    case TapeEditRefusal::NoSuchLine: return "no such tape line";
    case TapeEditRefusal::NotKeyed: return "the line holds no keyed amount";
    case TapeEditRefusal::NotDeletable: return "only a keyed + or - line can be deleted";
    case TapeEditRefusal::NotFinite: return "the amount is not finite";
    case TapeEditRefusal::Negative: return "only a P line may hold a negative amount";
  }
  return "";
}

// Only the form of the number is checked here; whether the tape has such a line is settled later,
// against the tape.
std::optional<std::size_t> ParseLineNumber(std::string_view text) {
  std::size_t line = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), line);
  // from_chars stops at the first character that is no digit, so "12x" converts to 12 with end
  // short of the text and is refused. A sign, a leading space or a number too large for size_t is
  // refused as well.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return line;
}

}  // namespace

// calculator_ is built from box_, so box_ has to stay declared before it in the class.
BatchSession::BatchSession() : calculator_(std::make_unique<Calculator>(box_)) {}

// Calculator and box are told separately, so both calls belong together, after separators_ changes
// and after Reset puts new objects in place.
void BatchSession::UseSeparators() {
  calculator_->UseSeparators(separators_);
  box_.SetKeypadDecimal(separators_.Decimal());
}

// The state as it stands when called, so an action must have run before. A box showing "12" starts
// the line with 3132; amounts follow as bit patterns.
std::string BatchSession::StateLine(std::optional<MathFailure> failure) const {
  const CalculatorState& s = calculator_->State();
  const std::string text = box_.Text();
  // An empty box is written "-", which no hex text can equal, so the first field is never missing.
  std::string line = text.empty() ? "-" : HexBytes(text);
  line += " Sum=" + Hex16(s.Sum) + " Entry=" + Hex16(s.Entry) + " Last=" + Hex16(s.LastResult) +
          " Shown=" + (s.ResultShown ? "1" : "0") +
          " Op=" + std::to_string(static_cast<int>(s.PendingOp));
  // The failure is added to the state instead of replacing it, so what a failed action left behind
  // can be checked too.
  if (failure) line += " ! " + std::string(ClassName(*failure));
  return line;
}

// Runs the action inside MathFailureOf, then describes the state it left, with the failure if
// there was one. The template can be defined here because its callers are all in this file.
template <typename Action>
std::string BatchSession::Act(Action action) {
  return StateLine(MathFailureOf(action));
}

std::string BatchSession::Answer(std::string_view line) {
  // The requests, each answered by a function of its own from the words
  // that follow the verb.
  struct Verb {
    std::string_view name;
    std::string (BatchSession::*answer)(Args);
  };
  // Names are compared whole, so "tape" does not catch "tapefix" and the order of rows does not
  // matter. A new request needs a row here and a member function taking Args.
  static constexpr Verb kVerbs[] = {
      {"format", &BatchSession::Format},
      {"read", &BatchSession::Read},
      {"separators", &BatchSession::SetSeparators},
      {"reset", &BatchSession::Reset},
      {"stroke", &BatchSession::StrokeKey},
      {"char", &BatchSession::StrokeChar},
      {"numberrow", &BatchSession::SetNumberRow},
      {"decimals", &BatchSession::SetDecimals},
      {"total", &BatchSession::Total},
      {"paste", &BatchSession::Paste},
      {"repeat", &BatchSession::ToggleRepeat},
      {"copy", &BatchSession::Copy},
      {"tape", &BatchSession::ShowTape},
      {"tapefix", &BatchSession::CorrectTapeLine},
      {"tapedel", &BatchSession::DeleteTapeLine},
      {"tapenote", &BatchSession::NoteTapeLine},
      {"tapeclear", &BatchSession::ClearTape},
      {"rounding", &BatchSession::SetRounding},
      {"count", &BatchSession::SetItemCount},
      {"taxrate", &BatchSession::SetTaxRate},
      {"fn", &BatchSession::Command},
      {"registers", &BatchSession::Registers},
  };
  // A line read from text with CR LF endings still carries the CR. Left in place it would stick to
  // the last word, and "total" would be unknown.
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const std::vector<std::string_view> w = Words(line);
  // A leading space makes the first word empty, so such a line counts as an empty request even
  // when a verb follows.
  if (w.empty() || w[0].empty()) return Error("empty request");
  for (const Verb& verb : kVerbs) {
    // w holds at least the verb here, so subspan(1) is valid and is simply empty when no argument
    // was given.
    if (verb.name == w[0]) return (this->*verb.answer)(Args(w).subspan(1));
  }
  return Error("unknown request '" + Echo(w[0]) + "'");
}

// Leaves box and state alone, but follows the session's separators and decimals, so earlier
// requests change the answer for the same bits.
std::string BatchSession::Format(Args a) {
  if (a.size() != 1) return Error("format takes one HEX16");
  const std::optional<double> v = ParseHex16(a[0]);
  if (!v) return Error("format takes 16 lower-case hex digits");
  return FormatDisplay(*v, separators_, calculator_->Options().decimals);
}

std::string BatchSession::Read(Args a) {
  if (a.size() > 1) return Error("read takes one HEXBYTES");
  const std::optional<std::string> text = ParseHexBytes(a.empty() ? "" : a[0]);
  if (!text) return Error("read takes lower-case hex bytes");
  std::string answer;
  // A number that fails to read is answered by its failure class alone, without "error: ", which
  // sets it apart from a request that was badly formed.
  if (auto failure = MathFailureOf([&] { answer = Hex16(ReadNumber(*text)); })) {
    return std::string(ClassName(*failure));
  }
  return answer;
}

// Each one character; a thousands separator outside ASCII as its UTF-8
// bytes (U+202F, U+2019 ...), by the rule the user's conventions are
// taken by.
std::string BatchSession::SetSeparators(Args a) {
  // One byte is enough by itself; a longer word must be a single character by IsOneCharacter.
  const auto single = [](std::string_view c) { return c.size() == 1 || IsOneCharacter(c); };
  if (a.size() != 2 || !single(a[0]) || !single(a[1])) {
    return Error("separators takes two single characters");
  }
  // The decimal separator is kept as one char, so unlike the thousands separator it must be a
  // single byte. The size is tested before a[1][0] is read.
  if (!IsUsableThousands(a[0]) || a[1].size() != 1 || !IsUsableDecimal(a[1][0])) {
    return Error(
        "separators must be ASCII punctuation other than + and - (T may also be one character "
        "outside ASCII)");
  }
  // With the same character for both, "1,234" could be read either as a whole number or as a
  // fraction.
  if (a[0] == a[1]) return Error("separators must differ");
  separators_ = Separators(a[0], a[1][0]);
  UseSeparators();
  return "ok";
}

// A fresh start: Repeat on, as at every start; the remembered settings and
// the separators (a setting of the session, not of the calculator's memory)
// stay.
std::string BatchSession::Reset(Args a) {
  if (!a.empty()) return Error("reset takes nothing");
  // Copied before the old calculator is replaced, since its options would go with it.
  CalculatorOptions options = calculator_->Options();
  options.repeat = true;
  box_ = HeadlessTextBox();
  calculator_ = std::make_unique<Calculator>(box_, CalculatorState{}, options);
  // Box and calculator have both been started anew, so they have to be told the separators again.
  UseSeparators();
  return "ok";
}

std::string BatchSession::StrokeKey(Args a) {
  unsigned key = 0;
  if (a.size() != 1) return Error("stroke takes one key code");
  const auto [end, ec] = std::from_chars(a[0].data(), a[0].data() + a[0].size(), key);
  // The whole word must be digits, and the limit is tested before the cast: 65536 still fits
  // unsigned but is refused, not cut down to 0.
  if (ec != std::errc() || end != a[0].data() + a[0].size() || key > 0xFFFF) {
    return Error("stroke takes a decimal key code from 0 to 65535");
  }
  return StateLine(Stroke(*calculator_, box_, static_cast<VirtualKey>(key)));
}

// The main-keyboard key that types C, with the code the window gives it:
// 48 to 57 for the digits, 0 for punctuation.
std::string BatchSession::StrokeChar(Args a) {
  // A byte outside ASCII is refused whether char is signed (it is negative, so below ' ') or
  // unsigned (it is at least 0x7F).
  if (a.size() != 1 || a[0].size() != 1 || a[0][0] <= ' ' || a[0][0] >= 0x7F) {
    return Error("char takes one printable ASCII character");
  }
  const char typed = a[0][0];
  // '7' is 55 in ASCII and goes as key 55; '+' goes as key 0, with only the typed character to
  // tell what it is.
  const VirtualKey key = typed >= '0' && typed <= '9' ? static_cast<VirtualKey>(typed) : 0;
  return StateLine(Stroke(*calculator_, box_, key, typed));
}

std::string BatchSession::SetNumberRow(Args a) {
  // A missing or surplus argument turns into the empty text, which matches neither word, so one
  // error covers every wrong form.
  const std::string_view value = a.size() == 1 ? a[0] : "";
  if (value != "on" && value != "off") return Error("numberrow takes on or off");
  // Options are set as a whole: changing a copy of the current ones keeps the other settings.
  CalculatorOptions options = calculator_->Options();
  options.numberRow = value == "on";
  calculator_->SetOptions(options);
  return "ok";
}

std::string BatchSession::SetDecimals(Args a) {
  static constexpr std::pair<std::string_view, Decimals> kChoices[] = {
      {"F", Decimals::Full},  {"0", Decimals::Zero}, {"2", Decimals::Two},
      {"3", Decimals::Three}, {"4", Decimals::Four}, {"A", Decimals::Add}};
  // With a wrong number of words the value is empty, which no row holds, so the search fails and
  // the error below answers.
  const std::string_view value = a.size() == 1 ? a[0] : "";
  const auto* choice = std::find_if(std::begin(kChoices), std::end(kChoices),
                                    [&](const auto& c) { return c.first == value; });
  if (choice == std::end(kChoices)) return Error("decimals takes F, 0, 2, 3, 4 or A");
  CalculatorOptions options = calculator_->Options();
  options.decimals = choice->second;
  calculator_->SetOptions(options);
  return "ok";
}

std::string BatchSession::Total(Args a) {
  if (!a.empty()) return Error("total takes nothing");
  return Act([&] { calculator_->DoTotal(); });
}

std::string BatchSession::Paste(Args a) {
  if (a.size() > 1) return Error("paste takes one HEXBYTES");
  std::optional<std::string> text = ParseHexBytes(a.empty() ? "" : a[0]);
  if (!text) return Error("paste takes lower-case hex bytes");
  // Paste() takes no argument, so the text has to be on the box's clipboard before it runs.
  box_.SetClipboard(std::move(*text));
  return Act([&] { calculator_->Paste(); });
}

// Flips the current setting, so two requests cancel out, and answers with the state line instead
// of "ok".
std::string BatchSession::ToggleRepeat(Args a) {
  if (!a.empty()) return Error("repeat takes nothing");
  return Act([&] {
    CalculatorOptions options = calculator_->Options();
    options.repeat = !options.repeat;
    calculator_->SetOptions(options);
  });
}

// The state line does not show the clipboard; the answer tells only the state and any failure.
std::string BatchSession::Copy(Args a) {
  if (!a.empty()) return Error("copy takes nothing");
  return Act([&] { calculator_->Copy(); });
}

// The number of lines, then for each a space, its value, a comma and its mark, plus a comma and
// the note if there is one. An empty tape answers "tape 0".
std::string BatchSession::ShowTape(Args a) {
  if (!a.empty()) return Error("tape takes nothing");
  const Tape& tape = calculator_->GetTape();
  std::string answer = "tape " + std::to_string(tape.Size());
  for (std::size_t i = 0; i < tape.Size(); ++i) {
    const TapeLine& line = tape[i];
    answer += ' ';
    // A non-add line is told by its text, not an amount; the T, which is no hex digit, keeps those
    // bytes from being taken for a bit pattern.
    if (line.mark == TapeMark::NonAdd) {
      answer += 'T' + HexBytes(tape.Text(i));
    } else {
      answer += IsFailure(line.mark) ? FailureClassName(line.mark) : Hex16(line.amount);
    }
    answer += ',';
    answer += MarkText(line.mark);
    // Hex keeps spaces and commas inside a note from breaking up the answer. An empty note is left
    // out, just like none.
    if (const std::string_view note = tape.Note(i); !note.empty()) {
      answer += ',';
      answer += HexBytes(note);
    }
  }
  return answer;
}

std::string BatchSession::CorrectTapeLine(Args a) {
  if (a.size() != 2) return Error("tapefix takes a line number and one HEX16");
  const std::optional<std::size_t> k = ParseLineNumber(a[0]);
  if (!k) return Error("tapefix takes a decimal line number");
  const std::optional<double> amount = ParseHex16(a[1]);
  if (!amount) return Error("tapefix takes 16 lower-case hex digits");
  // Only the form of the arguments has been checked so far; the calculator decides whether this
  // line may take this amount and says why not.
  const TapeEditRefusal why = calculator_->CorrectLine(*k, *amount);
  if (why != TapeEditRefusal::None) return Error(RefusalText(why));
  return StateLine(std::nullopt);
}

std::string BatchSession::DeleteTapeLine(Args a) {
  if (a.size() != 1) return Error("tapedel takes a line number");
  const std::optional<std::size_t> k = ParseLineNumber(a[0]);
  if (!k) return Error("tapedel takes a decimal line number");
  const TapeEditRefusal why = calculator_->DeleteLine(*k);
  if (why != TapeEditRefusal::None) return Error(RefusalText(why));
  // A refusal has been answered above, so there is no math failure to add.
  return StateLine(std::nullopt);
}

std::string BatchSession::NoteTapeLine(Args a) {
  if (a.empty() || a.size() > 2) return Error("tapenote takes a line number and HEXBYTES");
  const std::optional<std::size_t> k = ParseLineNumber(a[0]);
  if (!k) return Error("tapenote takes a decimal line number");
  // With the text left out the note becomes empty, and ShowTape then leaves it out of its answer.
  std::optional<std::string> note = ParseHexBytes(a.size() == 2 ? a[1] : "");
  if (!note) return Error("tapenote takes lower-case hex bytes");
  Tape& tape = calculator_->GetTape();
  if (*k >= tape.Size()) return Error(RefusalText(TapeEditRefusal::NoSuchLine));
  tape.SetNote(*k, std::move(*note));
  return "ok";
}

std::string BatchSession::ClearTape(Args a) {
  if (!a.empty()) return Error("tapeclear takes nothing");
  calculator_->GetTape().Clear();
  return "ok";
}

std::string BatchSession::SetRounding(Args a) {
  static constexpr std::pair<std::string_view, Rounding> kChoices[] = {
      {"none", Rounding::NoRounding},
      {"half", Rounding::HalfAway},
      {"up", Rounding::Up},
      {"down", Rounding::Down}};
  const std::string_view value = a.size() == 1 ? a[0] : "";
  const auto* choice = std::find_if(std::begin(kChoices), std::end(kChoices),
                                    [&](const auto& c) { return c.first == value; });
  if (choice == std::end(kChoices)) return Error("rounding takes none, half, up or down");
  CalculatorOptions options = calculator_->Options();
  options.rounding = choice->second;
  calculator_->SetOptions(options);
  return "ok";
}

std::string BatchSession::SetItemCount(Args a) {
  const std::string_view value = a.size() == 1 ? a[0] : "";
  if (value != "on" && value != "off") return Error("count takes on or off");
  CalculatorOptions options = calculator_->Options();
  options.itemCount = value == "on";
  calculator_->SetOptions(options);
  return "ok";
}

// The rate as the user types it into 税率...; a refusal answers in ASCII.
std::string BatchSession::SetTaxRate(Args a) {
  if (a.size() > 1) return Error("taxrate takes one HEXBYTES");
  const std::optional<std::string> text = ParseHexBytes(a.empty() ? "" : a[0]);
  if (!text) return Error("taxrate takes lower-case hex bytes");
  const auto rate = ReadTaxRate(*text);
  if (const auto* why = std::get_if<std::string_view>(&rate)) {
    // The reason itself is not quoted, only compared, so that the answer stays ASCII; any reason
    // other than "not a number" is told as a rate out of range.
    return Error(*why == kTaxRateNotANumber ? "the rate is no number"
                                            : "the rate must be from 0 to 1000");
  }
  CalculatorOptions options = calculator_->Options();
  options.taxRate = std::get<double>(rate);
  calculator_->SetOptions(options);
  return "ok";
}

std::string BatchSession::Command(Args a) {
  static constexpr std::pair<std::string_view, BookkeeperCommand> kCommands[] = {
      {"percent", BookkeeperCommand::Percent},    {"taxin", BookkeeperCommand::TaxIncluded},
      {"taxout", BookkeeperCommand::TaxExcluded}, {"mplus", BookkeeperCommand::MemoryPlus},
      {"mminus", BookkeeperCommand::MemoryMinus}, {"mrecall", BookkeeperCommand::MemoryRecall},
      {"mclear", BookkeeperCommand::MemoryClear}, {"gt", BookkeeperCommand::GrandTotal},
      {"nonadd", BookkeeperCommand::NonAdd}};
  const std::string_view name = a.size() == 1 ? a[0] : "";
  const auto* command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                     [&](const auto& c) { return c.first == name; });
  if (command == std::end(kCommands)) {
    return Error("fn takes percent, taxin, taxout, mplus, mminus, mrecall, mclear, gt or nonadd");
  }
  // Goes through Act, so a failure in the command is added to the state line.
  return Act([&] { calculator_->DoCommand(command->second); });
}

// Memory, grand total and item count are absent from the state line, so after "fn mplus" this
// request is how to see the new memory.
std::string BatchSession::Registers(Args a) {
  if (!a.empty()) return Error("registers takes nothing");
  const CalculatorState& s = calculator_->State();
  return "M=" + Hex16(s.Memory) + " G=" + Hex16(s.GrandTotal) + " n=" + std::to_string(s.ItemCount);
}

}  // namespace zumivo
