// The one language in which the tests press keys, on the headless text box
// and in the window alike: words separated by spaces.
//
//   0 to 9 . + - * /   keypad keys; "Enter" is the keypad's Enter
//   Ret Del Esc Back Tab Home End Left Right Up Down Ctrl Shift Alt A F2
//   F5 F12             keys of the main keyboard; "Ret" is its Return
//   off0 off1 off5 off.
//                      keypad keys with NumLock off: the grey keys' events,
//                      the same key codes
//   kp,                the keypad decimal key of a layout that types a comma
//   K<n>               any other key code n (headless only)
//   Total Copy Repeat Paste:<clipboard text>
//                      the commands
//   Char:<c>           the main-keyboard key that types c (a digit with its
//                      code 48 to 57, punctuation with code 0, as the window
//                      gives them)
//   NumberRow          toggles 数字キーで計算
//   Decimals:<F|0|2|3|4|A>
//                      sets 小数点
//   Cmd:<% TaxIn TaxOut M+ M- MR MC GT #>
//                      the bookkeeper's commands
//   Round:<n|h|u|d>    sets 端数処理 (表示のみ, 四捨五入, 切り上げ, 切り捨て)
//   Count              toggles 件数
//   Rate:<text>        sets 税率 to the rate the text gives
//
// The headless box takes each key by its code; the window gets the key
// event a keyboard sends for it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Calculator.h"
#include "CalculatorOptions.h"
#include "VirtualKeys.h"

namespace zumivo::testing {

// How the window receives a key: the event differs, the key code does not.
enum class Delivery : std::uint8_t { Keypad, Main, NumLockOff, KeypadComma, CodeOnly };

struct ScriptKey {
  VirtualKey vk;
  Delivery delivery;
};

struct ScriptWord {
  enum class Kind : std::uint8_t {
    Key,
    Total,
    Copy,
    Paste,
    Repeat,
    Typed,
    NumberRow,
    Decimals,
    Command,
    Rounding,
    Count,
    TaxRate,
  };
  Kind kind = Kind::Key;
  ScriptKey key{};
  std::string clipboard;                                   // for Paste; the rate's text for TaxRate
  char typed = '\0';                                       // for Typed
  Decimals decimals = Decimals::Full;                      // for Decimals
  BookkeeperCommand command = BookkeeperCommand::Percent;  // for Command
  Rounding rounding = Rounding::NoRounding;                // for Rounding
};

inline ScriptWord ReadScriptWord(std::string_view w) {
  using K = ScriptWord::Kind;
  if (w.size() == 1 && w[0] >= '0' && w[0] <= '9')
    return {K::Key, {static_cast<VirtualKey>(vk::Numpad0 + (w[0] - '0')), Delivery::Keypad}, {}};
  struct Named {
    std::string_view word;
    ScriptKey key;
  };
  static constexpr Named kNamed[] = {
      {".", {vk::Decimal, Delivery::Keypad}},
      {"+", {vk::Add, Delivery::Keypad}},
      {"-", {vk::Subtract, Delivery::Keypad}},
      {"*", {vk::Multiply, Delivery::Keypad}},
      {"/", {vk::Divide, Delivery::Keypad}},
      {"Enter", {vk::Return, Delivery::Keypad}},
      {"Ret", {vk::Return, Delivery::Main}},
      {"Del", {vk::Delete, Delivery::Main}},
      {"Esc", {vk::Escape, Delivery::Main}},
      {"Back", {vk::Back, Delivery::Main}},
      {"Tab", {vk::Tab, Delivery::Main}},
      {"Home", {vk::Home, Delivery::Main}},
      {"End", {vk::End, Delivery::Main}},
      {"Left", {vk::Left, Delivery::Main}},
      {"Right", {vk::Right, Delivery::Main}},
      {"Up", {vk::Up, Delivery::Main}},
      {"Down", {vk::Down, Delivery::Main}},
      {"Ctrl", {vk::Control, Delivery::Main}},
      {"Shift", {vk::Shift, Delivery::Main}},
      {"Alt", {vk::Menu, Delivery::Main}},
      {"A", {vk::LetterA, Delivery::Main}},
      {"F2", {vk::F2, Delivery::Main}},
      {"F5", {vk::F5, Delivery::Main}},
      {"F12", {vk::F12, Delivery::Main}},
      {"off0", {vk::Numpad0, Delivery::NumLockOff}},
      {"off1", {vk::Numpad1, Delivery::NumLockOff}},
      {"off5", {vk::Numpad5, Delivery::NumLockOff}},
      {"off.", {vk::Decimal, Delivery::NumLockOff}},
      {"kp,", {vk::Decimal, Delivery::KeypadComma}},
  };
  for (const Named& n : kNamed)
    if (w == n.word) return {K::Key, n.key, {}};
  if (w == "Total") return {K::Total, {}, {}};
  if (w == "Copy") return {K::Copy, {}, {}};
  if (w == "Repeat") return {K::Repeat, {}, {}};
  if (w.starts_with("Paste:")) return {K::Paste, {}, std::string(w.substr(6))};
  if (w.starts_with("Char:") && w.size() == 6) {
    const char c = w[5];
    const VirtualKey code = c >= '0' && c <= '9' ? static_cast<VirtualKey>(c) : 0;
    return {K::Typed, {code, Delivery::Main}, {}, c};
  }
  if (w == "NumberRow") return {K::NumberRow, {}, {}};
  if (w.starts_with("Decimals:") && w.size() == 10) {
    ScriptWord d{K::Decimals, {}, {}};
    d.decimals = w[9] == 'F'   ? Decimals::Full
                 : w[9] == 'A' ? Decimals::Add
                               : static_cast<Decimals>(w[9] - '0');
    return d;
  }
  if (w.starts_with("Cmd:")) {
    static constexpr std::pair<std::string_view, BookkeeperCommand> kCommands[] = {
        {"%", BookkeeperCommand::Percent},
        {"TaxIn", BookkeeperCommand::TaxIncluded},
        {"TaxOut", BookkeeperCommand::TaxExcluded},
        {"M+", BookkeeperCommand::MemoryPlus},
        {"M-", BookkeeperCommand::MemoryMinus},
        {"MR", BookkeeperCommand::MemoryRecall},
        {"MC", BookkeeperCommand::MemoryClear},
        {"GT", BookkeeperCommand::GrandTotal},
        {"#", BookkeeperCommand::NonAdd}};
    for (const auto& [name, command] : kCommands) {
      if (w.substr(4) != name) continue;
      ScriptWord c{K::Command, {}, {}};
      c.command = command;
      return c;
    }
  }
  if (w.starts_with("Round:") && w.size() == 7) {
    ScriptWord r{K::Rounding, {}, {}};
    r.rounding = w[6] == 'h'   ? Rounding::HalfAway
                 : w[6] == 'u' ? Rounding::Up
                 : w[6] == 'd' ? Rounding::Down
                               : Rounding::NoRounding;
    return r;
  }
  if (w == "Count") return {K::Count, {}, {}};
  if (w.starts_with("Rate:")) return {K::TaxRate, {}, std::string(w.substr(5))};
  if (w.size() > 1 && w[0] == 'K') {
    return {K::Key,
            {static_cast<VirtualKey>(std::stoi(std::string(w.substr(1)))), Delivery::CodeOnly},
            {}};
  }
  throw std::invalid_argument("unknown script word " + std::string(w));
}

inline std::vector<ScriptWord> ReadScript(std::string_view script) {
  std::vector<ScriptWord> words;
  while (!script.empty()) {
    const std::size_t space = script.find(' ');
    const std::string_view w = script.substr(0, space);
    if (!w.empty()) words.push_back(ReadScriptWord(w));
    if (space == std::string_view::npos) break;
    script.remove_prefix(space + 1);
  }
  return words;
}

}  // namespace zumivo::testing
