// What a tape line says as text, wherever it shows: the panel, the copied
// and the printed tape, the tape file and what a screen reader is told.
// One home for each text, so that they never drift apart:
//
//   amount   1234.5 under F         -> "1,234.5"
//            2 / 3 under 2          -> "0.67"
//            a division by zero     -> "0 による浮動小数点数除算." (as the box words it)
//   divider  "2026-12-16 14:05"     -> "── 2026-12-16 14:05 ──"
//   was      "1,200"                -> "訂正前: 1,200"
//   corrected                       -> "訂" after the mark
#pragma once

#include <string>
#include <string_view>

#include "CalculatorOptions.h"
#include "Separators.h"
#include "Tape.h"

namespace zumivo {

// Every mark a line can carry, in the order of TapeMark.
inline constexpr TapeMark kTapeMarks[] = {
    TapeMark::Add,           TapeMark::Subtract,    TapeMark::Multiply,
    TapeMark::Divide,        TapeMark::Equals,      TapeMark::Total,
    TapeMark::TotalCleared,  TapeMark::AllClear,    TapeMark::Pasted,
    TapeMark::ZeroDivide,    TapeMark::InvalidOp,   TapeMark::Overflow,
    TapeMark::Count,         TapeMark::GrandTotal,  TapeMark::GrandTotalCleared,
    TapeMark::MemoryPlus,    TapeMark::MemoryMinus, TapeMark::MemoryRecall,
    TapeMark::MemoryCleared, TapeMark::Percent,     TapeMark::TaxExcluded,
    TapeMark::Tax,           TapeMark::TaxIncluded, TapeMark::NonAdd,
};

// A failure as the exception box words it: its message and a full stop
// (every message ends in a Japanese character, after which the box adds one).
std::string FailureText(TapeMark mark);  // mark: IsFailure

// The line's amount as the display shows it under the decimal selector's
// setting; a failure line as the box words its failure; an item count as
// the whole number it is; a "#" line as its text (the tape's Text).
std::string TapeAmountText(const TapeLine& line, const Separators& separators,
                           Decimals decimals = Decimals::Full, std::string_view text = {});

// The divider that names an earlier run (its start, or the file it came from).
inline constexpr std::string_view kDividerStart = "── ";
inline constexpr std::string_view kDividerEnd = " ──";
std::string TapeDividerText(std::string_view label);

// What a corrected line says beside its amount: the amount first keyed, as
// the display shows it (a tooltip, and a screen reader's words).
std::string CorrectedFromText(std::string_view originalShown);
// A corrected line's state in words.
inline constexpr std::string_view kCorrectedWords = "訂正済み";
// The sign after a corrected line's mark, on the screen and on paper, so
// that the line stands out in every colour scheme, to a reader who does not
// tell colours apart, and in black ink.
inline constexpr std::string_view kCorrectedSign = "訂";

}  // namespace zumivo
