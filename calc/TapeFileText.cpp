#include "TapeFileText.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cstdint>

#include "Arithmetic.h"
#include "DecimalSelector.h"
#include "FormatDisplay.h"
#include "MathErrors.h"
#include "RoundingRule.h"
#include "TapeLineText.h"

namespace zumivo {

namespace {

std::string Hex(double amount) {
  char out[17];
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(amount);
  for (int i = 0; i < 16; ++i) out[i] = "0123456789abcdef"[(bits >> (60 - 4 * i)) & 0xF];
  return std::string(out, 16);
}

bool ReadHex(std::string_view text, double& amount) {
  std::uint64_t bits = 0;
  if (text.size() != 16) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 16, bits, 16);
  if (error != std::errc() || end != text.data() + 16) return false;
  amount = std::bit_cast<double>(bits);
  return true;
}

std::string EscapeNote(std::string_view note) {
  std::string out;
  for (const char c : note) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

bool UnescapeNote(std::string_view text, std::string& note) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      note += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    if (text[i] == 't')
      note += '\t';
    else if (text[i] == 'n')
      note += '\n';
    else if (text[i] == '\\')
      note += '\\';
    else
      return false;
  }
  return true;
}

// The bytes of shown's first character, or 0 when it does not start with
// one in well-formed UTF-8.
std::size_t FirstCharacterBytes(std::string_view shown) {
  for (std::size_t bytes = 1; bytes <= std::min(shown.size(), kMaxCharacterBytes); ++bytes)
    if (IsOneCharacter(shown.substr(0, bytes))) return bytes;
  return 0;
}

// Whether shown is expected written with other separators: a tape saved
// under other numeric conventions.  Each of expected's thousands separators
// stands for one character of shown, the same one throughout, and so does
// its decimal mark; the two differ and neither is a digit.
bool SameButForSeparators(std::string_view expected, std::string_view shown,
                          const Separators& separators) {
  std::string_view thousands, decimal;  // what stands for them in shown
  while (!expected.empty()) {
    const bool isThousands = expected.starts_with(separators.Thousands());
    if (!isThousands && expected.front() != separators.Decimal()) {
      if (shown.empty() || shown.front() != expected.front()) return false;
      expected.remove_prefix(1);
      shown.remove_prefix(1);
      continue;
    }
    const std::size_t bytes = FirstCharacterBytes(shown);
    if (bytes == 0 || (bytes == 1 && std::isdigit(static_cast<unsigned char>(shown.front()))))
      return false;
    std::string_view& standsFor = isThousands ? thousands : decimal;
    if (standsFor.empty()) standsFor = shown.substr(0, bytes);
    if (standsFor != shown.substr(0, bytes) || thousands == decimal) return false;
    expected.remove_prefix(isThousands ? separators.Thousands().size() : 1);
    shown.remove_prefix(bytes);
  }
  return shown.empty();
}

// Whether shown is the line's amount under any of the decimal selector's
// settings and any separators: the file says neither which setting nor which
// conventions it was saved under, and the bits are exact whichever it was.
bool ShownUnderSomeDecimals(const TapeLine& line, const Separators& separators,
                            std::string_view shown) {
  // Files written before the tape and the box worded failures alike left
  // out the full stop.
  if (IsFailure(line.mark) && shown == FailureMessage(line.mark)) return true;
  for (const Decimals decimals :
       {Decimals::Full, Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four})
    if (SameButForSeparators(TapeAmountText(line, separators, decimals), shown, separators))
      return true;
  return false;
}

std::vector<std::string_view> Split(std::string_view line, char by) {
  std::vector<std::string_view> parts;
  for (;;) {
    const std::size_t at = line.find(by);
    parts.push_back(line.substr(0, at));
    if (at == std::string_view::npos) return parts;
    line.remove_prefix(at + 1);
  }
}

// One tape line from its four columns; "" or why it is no tape line.
std::string ReadLine(std::string_view text, TapeLine& line, TapeLineExtra& extra) {
  const std::vector<std::string_view> columns = Split(text, '\t');
  if (columns.size() != 4) return "タブで区切られた 4 つの列がありません";
  const std::vector<std::string_view> exact = Split(columns[3], '/');
  if (!ReadHex(exact[0], line.amount)) return "4 列目に正確な金額がありません";
  bool known = false;
  for (const TapeMark mark : kTapeMarks) {
    if (MarkText(mark) != columns[1]) continue;
    if (IsFailure(mark) && (exact.size() < 2 || exact[1] != FailureClassName(mark))) continue;
    line.mark = mark;
    known = true;
    break;
  }
  if (!known) return "知らない記号があります";
  extra = {};
  if (!UnescapeNote(columns[2], extra.note)) return "メモのエスケープが壊れています";
  // A "#" line's amount column is its text as typed, escaped as a note is.
  if (line.mark == TapeMark::NonAdd && !UnescapeNote(columns[0], extra.text))
    return "# の行のエスケープが壊れています";
  for (std::size_t i = IsFailure(line.mark) ? 2 : 1; i < exact.size(); ++i) {
    if (exact[i].substr(0, 4) != "was:" || !ReadHex(exact[i].substr(4), extra.originalAmount))
      return "正確な金額に知らない追記があります";
    extra.corrected = true;
  }
  return {};
}

// The running total after one more line: the one rule both the totals'
// check and the printed 計 follow.  Only + and - lines add; every other line
// (a "#" line's text, a count, the memory's, the grand total's, %'s and the
// tax's lines) is a result that leaves the total as it was.  Throws
// EMathError on overflow.
double TotalAfter(double total, const TapeLine& line) {
  switch (line.mark) {
    case TapeMark::Add: return Store(Add(total, line.amount));
    case TapeMark::Subtract: return Store(Subtract(total, line.amount));
    case TapeMark::Pasted: return line.amount;
    case TapeMark::AllClear:
    case TapeMark::TotalCleared: return 0;
    default: return total;
  }
}

// The total is the sum worked out, as 端数処理 carries sums under one of
// the fixed decimals; the file does not say which.
bool RoundedAsShownSomehow(double sum, double total) {
  for (const Decimals decimals : {Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four}) {
    CalculatorOptions options;
    options.decimals = decimals;
    options.rounding = Rounding::HalfAway;
    double rounded = 0;
    if (MathFailureOf([&] { rounded = RoundSumAsShown(sum, options); })) continue;
    if (std::bit_cast<std::uint64_t>(rounded) == std::bit_cast<std::uint64_t>(total)) return true;
  }
  return false;
}

// The + and - lines against the totals, within one run: where they differ.
void CheckTotals(const KeptRun& run, std::size_t firstLine, const Separators& separators,
                 std::vector<std::string>& out) {
  double total = 0;
  for (std::size_t i = 0; i < run.lines.size(); ++i) {
    const TapeLine& line = run.lines[i];
    const std::string where = std::to_string(firstLine + i) + " 行目";
    if (line.mark == TapeMark::Total || line.mark == TapeMark::TotalCleared) {
      // Under 端数処理 the total was carried as shown.
      if (RoundedAsShownSomehow(total, line.amount)) total = line.amount;
    }
    if ((line.mark == TapeMark::Total || line.mark == TapeMark::TotalCleared) &&
        std::bit_cast<std::uint64_t>(line.amount) != std::bit_cast<std::uint64_t>(total))
      out.push_back(where + ": 合計は " + FormatDisplay(line.amount, separators) +
                    " ですが、上の行を足すと " + FormatDisplay(total, separators) + " です");
    try {
      total = TotalAfter(total, line);
    } catch (const EMathError&) {
      out.push_back(where + ": 上の行の合計があふれます");
      return;
    }
  }
}

}  // namespace

void AppendTapeFileLine(std::string& out, const TapeLine& line, const TapeLineExtra* extra,
                        const Separators& separators, Decimals decimals) {
  const std::string_view text = extra ? std::string_view(extra->text) : std::string_view();
  if (line.mark == TapeMark::NonAdd)
    out += EscapeNote(text);
  else
    out += TapeAmountText(line, separators, decimals);
  out += '\t';
  out += MarkText(line.mark);
  out += '\t';
  if (extra) out += EscapeNote(extra->note);
  out += '\t';
  out += Hex(line.amount);
  if (IsFailure(line.mark)) out += "/" + std::string(FailureClassName(line.mark));
  if (extra && extra->corrected) out += "/was:" + Hex(extra->originalAmount);
  out += '\n';
}

void AppendTapeFileDivider(std::string& out, std::string_view label) {
  out += TapeDividerText(label);
  out += '\n';
}

bool RunningTotal(const std::vector<TapeLine>& lines, double& total) {
  total = 0;
  try {
    for (const TapeLine& line : lines) total = TotalAfter(total, line);
  } catch (const EMathError&) {
    return false;
  }
  return true;
}

OpenedTape ReadTapeFile(std::string_view text, const Separators& separators) {
  TapeFileReader reader(separators);
  reader.Feed(text);
  return reader.Finish();
}

bool TapeFileReader::Feed(std::string_view bytes) {
  if (!opened_.refusal.empty()) return false;
  bytes_ += bytes.size();
  if (bytes_ > kMaxTapeFileBytes) {
    opened_ = {};
    opened_.refusal = kTooLargeForATape;
    return false;
  }
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == bytes.npos) {
      partial_ += bytes;
      break;
    }
    bool read = false;
    if (partial_.empty()) {
      read = ReadRow(bytes.substr(0, end));
    } else {
      partial_ += bytes.substr(0, end);
      read = ReadRow(partial_);
      partial_.clear();
    }
    if (!read) return false;
    bytes.remove_prefix(end + 1);
  }
  return true;
}

// Room for as many lines as the rest of the file can hold: each takes at
// least kShortestLine bytes ("0", the mark, no note, the 16 hex digits,
// the tabs and the newline).  Room never written to takes no memory, only
// addresses; a run that ends early gives its room back.
void TapeFileReader::Reserve() {
  constexpr std::uint64_t kShortestLine = 22;
  if (size_ > consumed_)
    run_.lines.reserve(static_cast<std::size_t>((size_ - consumed_) / kShortestLine + 1));
}

bool TapeFileReader::ReadRow(std::string_view row) {
  ++lineNumber_;
  consumed_ += row.size() + 1;
  if (row.starts_with(kDividerStart) && row.ends_with(kDividerEnd) &&
      row.size() >= kDividerStart.size() + kDividerEnd.size() && row.find('\t') == row.npos) {
    CheckTotals(run_, runStart_, separators_, opened_.disagreements);
    run_.lines.shrink_to_fit();
    opened_.runs.push_back(std::move(run_));
    opened_.labels.emplace_back(
        row.substr(kDividerStart.size(), row.size() - kDividerStart.size() - kDividerEnd.size()));
    run_ = {};
    runStart_ = lineNumber_ + 1;
    Reserve();
    return true;
  }
  TapeLine line{};
  TapeLineExtra extra;
  if (const std::string why = ReadLine(row, line, extra); !why.empty()) {
    opened_ = {};
    opened_.refusal = std::to_string(lineNumber_) + " 行目: " + why;
    return false;
  }
  // A "#" line's text is no amount: nothing to check it against.
  if (line.mark != TapeMark::NonAdd &&
      !ShownUnderSomeDecimals(line, separators_, row.substr(0, row.find('\t'))))
    opened_.disagreements.push_back(std::to_string(lineNumber_) + " 行目: 表示された金額が " +
                                    TapeAmountText(line, separators_) + " ではありません");
  if (!extra.Empty()) run_.extras[run_.lines.size()] = std::move(extra);
  run_.lines.push_back(line);
  return true;
}

OpenedTape TapeFileReader::Finish() {
  if (opened_.refusal.empty() && (bytes_ == 0 || !partial_.empty())) {
    opened_ = {};
    opened_.refusal = bytes_ == 0 ? "空のファイルです" : "最後の行が途中で切れています";
  }
  if (!opened_.refusal.empty()) return std::move(opened_);
  CheckTotals(run_, runStart_, separators_, opened_.disagreements);
  if (!run_.lines.empty()) {
    opened_.runs.push_back(std::move(run_));
    opened_.labels.emplace_back();
  }
  return std::move(opened_);
}

void LabelOpenedRuns(OpenedTape& opened, std::string_view fileName) {
  for (std::size_t run = 0; run < opened.runs.size(); ++run) {
    const std::string& own = opened.labels[run];
    std::string& label = opened.runs[run].label;
    if (own.empty())
      label = fileName;
    else if (run == 0)
      label = std::string(fileName) + "（" + own + "）";
    else
      label = own;
  }
}

}  // namespace zumivo
