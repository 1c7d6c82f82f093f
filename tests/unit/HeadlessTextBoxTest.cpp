// The headless text box stands in for the window's display in tests and in
// the conformance driver, so its editing must be right too.
#include <gtest/gtest.h>

#include "HeadlessTextBox.h"

namespace zumivo {
namespace {

TEST(HeadlessTextBox, EditsLikeAOneLineDisplay) {
  struct Case {
    const char* start;  // text, caret at its end
    std::initializer_list<VirtualKey> keys;
    const char* text;
    std::size_t caret;
  };
  const Case cases[] = {
      {"",
       {vk::Numpad1, vk::Numpad2, vk::Decimal, vk::Multiply, vk::Add, vk::Subtract, vk::Divide},
       "12.*+-/",
       7},
      {"12", {vk::Return}, "12\r\n", 4},
      {"12\r\n", {vk::Back}, "12", 2},  // CR LF is one character
      {"12\r\n", {vk::Left, vk::Left, vk::Delete}, "1\r\n", 1},
      {"12\r\n", {vk::Left, vk::Delete}, "12", 2},
      {"1\r\n23", {vk::Home}, "1\r\n23", 3},
      {"1\r\n23", {vk::Home, vk::Left, vk::Home}, "1\r\n23", 0},
      {"1\r\n23", {vk::Home, vk::Left, vk::Home, vk::End}, "1\r\n23", 1},
      {"12", {vk::Up, vk::Down, vk::Left, 65, 49, vk::F1}, "12", 1},  // these type nothing
      {"12", {vk::Right, vk::Right}, "12", 2},
      {"", {vk::Back, vk::Delete, vk::Left}, "", 0},
      {"a\xc3\xa9", {vk::Back}, "a", 1},  // a UTF-8 character is one character
      {"\xc3\xa9z", {vk::Home, vk::Delete}, "z", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.start)));
    HeadlessTextBox box;
    box.SetText(c.start);
    box.PlaceCaretAtEnd();
    for (VirtualKey key : c.keys) box.ApplyKey(key);
    EXPECT_EQ(box.Text(), c.text);
    EXPECT_EQ(box.Caret(), c.caret);
  }
}

TEST(HeadlessTextBox, ReplacingTheTextPutsTheCaretAtTheStart) {
  HeadlessTextBox box;
  box.SetText("123");
  EXPECT_EQ(box.Caret(), 0u);
  box.ApplyKey(vk::Numpad1);
  EXPECT_EQ(box.Text(), "1123");
}

TEST(HeadlessTextBox, TypingReplacesASelection) {
  HeadlessTextBox box;
  box.SetText("123");
  box.SelectAll();
  box.ApplyKey(vk::Numpad5);
  EXPECT_EQ(box.Text(), "5");
  box.SelectAll();
  box.ApplyKey(vk::Back);
  EXPECT_EQ(box.Text(), "");
}

}  // namespace
}  // namespace zumivo
