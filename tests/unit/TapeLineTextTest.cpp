// What a tape line says as text has one home (TapeLineText.h): the panel,
// the copied, printed and saved tape all write a failure as the box words it
// and a divider alike; a file saved before the failure had its full stop
// still opens without complaint.
#include <gtest/gtest.h>

#include <string>

#include "TapeFileText.h"
#include "TapeLineText.h"

namespace zumivo {
namespace {

TEST(TapeLineText, AmountsAsTheDisplayAndFailuresAsTheBox) {
  EXPECT_EQ(TapeAmountText({1234.5, TapeMark::Add}, Separators{}), "1,234.5");
  EXPECT_EQ(TapeAmountText({2.0 / 3, TapeMark::Total}, Separators{}, Decimals::Two), "0.67");
  EXPECT_EQ(TapeAmountText({0, TapeMark::ZeroDivide}, Separators{}), "0 による浮動小数点数除算.");
  for (const TapeMark mark : kTapeMarks) {
    if (IsFailure(mark)) {
      EXPECT_EQ(FailureText(mark), std::string(FailureMessage(mark)) + '.');
    }
  }
}

TEST(TapeLineText, DividerAndTheAmountFirstKeyed) {
  EXPECT_EQ(TapeDividerText("2026-12-16 14:05"), "── 2026-12-16 14:05 ──");
  EXPECT_EQ(CorrectedFromText("1,200"), "訂正前: 1,200");
}

TEST(TapeLineText, TheFileWritesFailuresAsTheBoxAndReadsOldFilesToo) {
  std::string text;
  AppendTapeFileLine(text, {0, TapeMark::ZeroDivide}, nullptr, Separators{}, Decimals::Full);
  EXPECT_EQ(text, "0 による浮動小数点数除算.\t!\t\t0000000000000000/EZeroDivide\n");
  for (const std::string& file :
       {text, std::string("0 による浮動小数点数除算\t!\t\t0000000000000000/EZeroDivide\n")}) {
    const OpenedTape opened = ReadTapeFile(file, Separators{});
    EXPECT_EQ(opened.refusal, "");
    EXPECT_TRUE(opened.disagreements.empty()) << file;
    ASSERT_EQ(opened.runs.size(), 1u);
    EXPECT_EQ(opened.runs[0].lines[0].mark, TapeMark::ZeroDivide);
  }
}

}  // namespace
}  // namespace zumivo
