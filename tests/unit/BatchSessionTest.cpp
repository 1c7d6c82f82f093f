// The conformance driver's requests and answers.
#include <gtest/gtest.h>

#include <string>

#include "BatchSession.h"
#include "Separators.h"

namespace zumivo {
namespace {

// The rows are one conversation, so later answers depend on the requests before them. Doubles
// travel as the 16 hex digits of their bits, text as hex bytes: 31322c333435 is 12,345. A key or
// command answers with the display text, or - when it is empty, then the calculator's fields, then
// ! and a class name if it failed. Comparing bits also tells -0 from 0, as for read 2d, a lone
// minus sign.
TEST(BatchSession, AnswersEachRequestWithOneLine) {
  BatchSession s;
  // Key 111 on the emptied display takes a 0 and leaves a division pending (Op=2), so the next 107
  // divides 0 by 0: EInvalidOp, with the sign left as text (2b) and Sum still 1. The paste of
  // 9e4932 overflows, yet its text stays shown while Sum keeps 12345. Both failures are tape
  // lines, which makes 6 with the four amounts. tapeclear empties the tape but not Sum.
  const std::pair<const char*, const char*> dialogue[] = {
      {"format 3ff0000000000000", "1"},
      {"format 40934a456d5cfaad", "1,234.56780000000003"},
      {"format 7ff0000000000000", "INF"},
      {"read 313233342e35363738", "40934a456d5cfaad"},
      {"read", "0000000000000000"},
      {"read 2d", "8000000000000000"},
      {"read 396534393332", "EOverflow"},
      {"stroke 97",
       "31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 107",
       "31 Sum=3ff0000000000000 Entry=3ff0000000000000 Last=3ff0000000000000 Shown=1 Op=0"},
      {"stroke 46",
       "- Sum=3ff0000000000000 Entry=0000000000000000 Last=3ff0000000000000 Shown=0 Op=0"},
      {"stroke 111",
       "30 Sum=3ff0000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=2"},
      {"stroke 107",
       "2b Sum=3ff0000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=2 ! "
       "EInvalidOp"},
      {"total",
       "31 Sum=3ff0000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=1 Op=9"},
      {"repeat",
       "31 Sum=3ff0000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=1 Op=9"},
      {"paste 31322c333435",
       "31322c333435 Sum=40c81c8000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=1 "
       "Op=9"},
      {"copy",
       "31322c333435 Sum=40c81c8000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=1 "
       "Op=9"},
      {"paste 396534393332",
       "396534393332 Sum=40c81c8000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=1 "
       "Op=9 ! EOverflow"},
      {"tape",
       "tape 6 3ff0000000000000,+ 0000000000000000,÷ EInvalidOp,! 3ff0000000000000,◇ "
       "40c81c8000000000,P EOverflow,!"},
      {"tapeclear", "ok"},
      {"tape", "tape 0"},
      {"stroke 109",
       "30 Sum=40c81c8000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=0"},
      {"tape", "tape 1 8000000000000000,-"},  // after a Total, - subtracts -0
      {"separators . ,", "ok"},
      {"format 4093490000000000", "1.234,25"},
      {"separators , .", "ok"},
      {"reset", "ok"},
      {"stroke 13",
       "30 Sum=0000000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=0"},
  };
  // EXPECT_EQ goes on after a mismatch, so one wrong state can fail many later rows; look at the
  // first request reported.
  for (const auto& [request, answer] : dialogue) EXPECT_EQ(s.Answer(request), answer) << request;
}

// decimals 2 changes only the text: the 1 shows as 312e3030 (1.00) while Sum is still exactly 1.
// Key code 50, the main keyboard's 2, enters a 2 only after numberrow on; before that it just
// empties the shown result.
TEST(BatchSession, TheSettingsFollowTheirRequests) {
  BatchSession s;
  // This double lies slightly below 2.675, so rounding its exact value would give 2.67; 2.68 comes
  // from rounding the decimal digits 2.675 that the full display shows. The last reset has to
  // follow decimals 4, or the final 1.0000 would not prove that the setting outlives it.
  const std::pair<const char*, const char*> dialogue[] = {
      {"decimals 2", "ok"},
      {"format 4005666666666666", "2.68"},  // 2.675
      {"stroke 97",
       "31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 107",  // the display text follows the setting
       "312e3030 Sum=3ff0000000000000 Entry=3ff0000000000000 Last=3ff0000000000000 Shown=1 Op=0"},
      {"decimals F", "ok"},
      {"format 4005666666666666", "2.675"},
      {"stroke 50",  // number row off: it replaces the result, the emptied display is read
       "- Sum=3ff0000000000000 Entry=0000000000000000 Last=3ff0000000000000 Shown=0 Op=0"},
      {"numberrow on", "ok"},
      {"stroke 50",
       "32 Sum=3ff0000000000000 Entry=4000000000000000 Last=3ff0000000000000 Shown=0 Op=0"},
      {"char *",
       "32 Sum=3ff0000000000000 Entry=4000000000000000 Last=4000000000000000 Shown=1 Op=1"},
      {"numberrow off", "ok"},
      {"char +",  // a typed + is text while the number row is off
       "322b Sum=3ff0000000000000 Entry=4000000000000000 Last=4000000000000000 Shown=0 Op=1"},
      {"reset", "ok"},  // a fresh start keeps the remembered settings
      {"decimals 4", "ok"},
      {"reset", "ok"},
      {"format 3ff0000000000000", "1.0000"},
  };
  for (const auto& [request, answer] : dialogue) EXPECT_EQ(s.Answer(request), answer) << request;
}

// 0.12 is 3fbeb851eb851eb8, 0.13 3fc0a3d70a3d70a4, 0.01 3f847ae147ae147b.
TEST(BatchSession, TheBookkeepersRequests) {
  BatchSession s;
  // The first total is a subtotal (◇, Op=9) that keeps Sum; the second (*) sets Sum to 0 and
  // brings 0.12 into G, which fn gt recalls. One request can write several tape lines: fn taxin
  // writes 0.12, the tax 0.01 and 0.13, and with count on each total puts a 件 line before its
  // amount. fn nonadd records the display's text, T302e3133 for 0.13, and leaves Sum alone. The
  // later fn percent divides 0.12 by 0 and changes no register.
  const std::pair<const char*, const char*> dialogue[] = {
      {"decimals A", "ok"},
      {"rounding half", "ok"},
      {"count on", "ok"},
      {"taxrate 38", "ok"},  // "8"
      {"stroke 97",
       "31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 98",
       "3132 Sum=0000000000000000 Entry=4028000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 107",  // 12 keyed alone is 0.12
       "302e3132 Sum=3fbeb851eb851eb8 Entry=3fbeb851eb851eb8 Last=3fbeb851eb851eb8 Shown=1 Op=0"},
      {"fn mplus",
       "302e3132 Sum=3fbeb851eb851eb8 Entry=3fbeb851eb851eb8 Last=3fbeb851eb851eb8 Shown=1 Op=0"},
      {"fn taxin",  // 8 % of 0.12 is 0.0096, rounded 0.01
       "302e3133 Sum=3fbeb851eb851eb8 Entry=3fc0a3d70a3d70a4 Last=3fc0a3d70a3d70a4 Shown=1 Op=0"},
      {"fn nonadd",
       "- Sum=3fbeb851eb851eb8 Entry=0000000000000000 Last=3fc0a3d70a3d70a4 Shown=1 Op=0"},
      {"fn percent",  // nothing pending: nothing happens
       "- Sum=3fbeb851eb851eb8 Entry=0000000000000000 Last=3fc0a3d70a3d70a4 Shown=1 Op=0"},
      {"registers", "M=3fbeb851eb851eb8 G=0000000000000000 n=1"},
      {"total",
       "302e3132 Sum=3fbeb851eb851eb8 Entry=3fbeb851eb851eb8 Last=0000000000000000 Shown=1 Op=9"},
      {"total",
       "302e3030 Sum=0000000000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 Op=0"},
      {"fn gt",
       "302e3132 Sum=0000000000000000 Entry=3fbeb851eb851eb8 Last=0000000000000000 Shown=1 Op=0"},
      {"tape",
       "tape 11 3fbeb851eb851eb8,+ 3fbeb851eb851eb8,M+ 3fbeb851eb851eb8,税抜 "
       "3f847ae147ae147b,税 3fc0a3d70a3d70a4,税込 T302e3133,# 3ff0000000000000,件 "
       "3fbeb851eb851eb8,◇ 3ff0000000000000,件 3fbeb851eb851eb8,* 3fbeb851eb851eb8,G◇"},
      {"stroke 111",
       "302e3132 Sum=0000000000000000 Entry=3fbeb851eb851eb8 Last=3fbeb851eb851eb8 Shown=1 Op=2"},
      {"stroke 96",
       "30 Sum=0000000000000000 Entry=0000000000000000 Last=3fbeb851eb851eb8 Shown=0 Op=2"},
      {"fn percent",
       "30 Sum=0000000000000000 Entry=0000000000000000 Last=3fbeb851eb851eb8 Shown=0 Op=2 ! "
       "EZeroDivide"},
      {"registers", "M=3fbeb851eb851eb8 G=3fbeb851eb851eb8 n=0"},
      {"reset", "ok"},  // the registers go, the settings stay
      {"registers", "M=0000000000000000 G=0000000000000000 n=0"},
      {"stroke 97",
       "31 Sum=0000000000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 107",
       "302e3031 Sum=3f847ae147ae147b Entry=3f847ae147ae147b Last=3f847ae147ae147b Shown=1 Op=0"},
      {"taxrate 616263", "error: the rate is no number"},
      {"taxrate 31303031", "error: the rate must be from 0 to 1000"},  // "1001"
      {"taxrate 2d31", "error: the rate must be from 0 to 1000"},      // "-1"
      {"fn bogus",
       "error: fn takes percent, taxin, taxout, mplus, mminus, mrecall, mclear, gt or nonadd"},
      {"fn",
       "error: fn takes percent, taxin, taxout, mplus, mminus, mrecall, mclear, gt or nonadd"},
      {"registers x", "error: registers takes nothing"},
      {"rounding sideways", "error: rounding takes none, half, up or down"},
      {"count maybe", "error: count takes on or off"},
      {"taxrate 3", "error: taxrate takes lower-case hex bytes"},
  };
  // The refused rates lie on both sides of the range; taxrate 3 fails sooner, because one hex
  // digit is not a whole byte.
  for (const auto& [request, answer] : dialogue) EXPECT_EQ(s.Answer(request), answer) << request;
}

// Separators of letters or signs would be read as part of the number: they
// are refused by the rule the user's conventions are taken by.
TEST(BatchSession, BadRequestsAnswerAnErrorAndTheSessionGoesOn) {
  BatchSession s;
  // Each row breaks one rule: format wants exactly 16 lower-case hex digits, read takes whole
  // bytes in a single word, and 65536 no longer fits a 16-bit key code. Requests without
  // arguments, such as total and tape, refuse one instead of ignoring it.
  const char* bad[] = {"",
                       "hello",
                       "format 3ff",
                       "format 3FF0000000000000",
                       "format 3ff000000000000g",
                       "read 3",
                       "read zz",
                       "read 31 32",
                       "separators ,",
                       "separators ,, .",
                       "separators . .",
                       "separators 1 .",
                       "separators , 0",
                       "separators \x01 .",
                       "separators , \x7f",
                       "separators \xc2 .",
                       "separators \t .",
                       "separators a .",
                       "separators , x",
                       "separators + .",
                       "separators , -",
                       "stroke",
                       "stroke 65536",
                       "stroke -1",
                       "stroke 1x",
                       "total now",
                       "reset 1",
                       "tape 1",
                       "tapeclear now",
                       "numberrow",
                       "numberrow yes",
                       "decimals 1",
                       "decimals f",
                       "decimals 2 3",
                       "char",
                       "char ab",
                       "char  ",
                       "char \x80"};
  for (const char* request : bad) {
    // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
    // wording open.
    EXPECT_EQ(s.Answer(request).rfind("error: ", 0), 0u) << request;
  }
  // Key 97 types a 1, shown as 31: the refusals neither ended the session nor left other text in
  // front of it.
  EXPECT_EQ(s.Answer("stroke 97").substr(0, 2), "31");
}

// The same bytes, 1.234,5, are pasted under both conventions. They give 1234.5 at first, and
// 1.2345 after separators , . since the point is then the decimal sign and the comma is dropped.
// The display is written anew from the value, so it shows 1.2345 and not the pasted text.
TEST(BatchSession, PastesAndReadsTheDisplayWithTheSeparatorsItWasGiven) {
  BatchSession s;
  // format and the display follow the separators, but read does not: it takes 1,5 as 1 just after
  // the same text, keyed in, gave an Entry of 1.5. That Entry outlasts the last paste, which goes
  // to Sum.
  const std::pair<const char*, const char*> dialogue[] = {
      {"separators . ,", "ok"},
      // 1.234,5 pasted: the total 1234.5, shown as 1.234,5.
      {"paste 312e3233342c35",
       "312e3233342c35 Sum=40934a0000000000 Entry=0000000000000000 Last=0000000000000000 Shown=1 "
       "Op=0"},
      // The keypad point types ",": 1,5 reads as 1.5.
      {"stroke 46",
       "- Sum=40934a0000000000 Entry=0000000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 97",
       "31 Sum=40934a0000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 110",
       "312c Sum=40934a0000000000 Entry=3ff0000000000000 Last=0000000000000000 Shown=0 Op=0"},
      {"stroke 101",
       "312c35 Sum=40934a0000000000 Entry=3ff8000000000000 Last=0000000000000000 Shown=0 Op=0"},
      // The plain reading rule is unchanged.
      {"read 312c35", "3ff0000000000000"},
      {"separators , .", "ok"},
      {"paste 312e3233342c35",
       "312e32333435 Sum=3ff3c083126e978d Entry=3ff8000000000000 Last=0000000000000000 Shown=1 "
       "Op=0"},
  };
  for (const auto& [request, answer] : dialogue) EXPECT_EQ(s.Answer(request), answer) << request;
}

// The error echoes the request's first word, so bytes that could break the one-line answer are
// written as \xNN. The backslash is escaped as well, which keeps a typed \x0d distinct from an
// escaped CR. A space ends the word, a tab does not.
TEST(BatchSession, QuotesABadRequestAsAShortLineOfPrintableAscii) {
  BatchSession s;
  using namespace std::string_literals;
  // The requests are std::string because one holds a zero byte: the s suffix keeps all 3 bytes of
  // a\0b, where a plain literal would end after the a. The limit of 24 counts bytes before
  // escaping: 24 letters pass whole, a 25th becomes the dots, and the 100000 bytes of 01 leave 24
  // escapes, 96 characters.
  const std::pair<std::string, const char*> cases[] = {
      {"nonsense here", "error: unknown request 'nonsense'"},
      {"a\rb", "error: unknown request 'a\\x0db'"},
      {"a\rb\r", "error: unknown request 'a\\x0db'"},  // the line's own CR is not part of it
      {"\x0c\x0b\x85x", "error: unknown request '\\x0c\\x0b\\x85x'"},
      {"\xe2\x80\xa8", "error: unknown request '\\xe2\\x80\\xa8'"},  // U+2028
      {"a\0b"s, "error: unknown request 'a\\x00b'"},
      {"tab\there", "error: unknown request 'tab\\x09here'"},
      {"back\\slash", "error: unknown request 'back\\x5cslash'"},
      {"\x7f\xff", "error: unknown request '\\x7f\\xff'"},
      {"abcdefghijklmnopqrstuvwx", "error: unknown request 'abcdefghijklmnopqrstuvwx'"},
      {"abcdefghijklmnopqrstuvwxy", "error: unknown request 'abcdefghijklmnopqrstuvwx...'"},
      {std::string(100000, '\x01'),
       "error: unknown request "
       "'\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01"
       "\\x01"
       "\\x01\\x01\\x01\\x01\\x01...'"},
  };
  for (const auto& [request, answer] : cases) EXPECT_EQ(s.Answer(request), answer) << request;
}

}  // namespace
}  // namespace zumivo
