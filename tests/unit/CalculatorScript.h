// Drives a calculator on a headless text box from a short script, so that
// tests read like the keys a user presses:
//
//   "1 2 + * Del Total Paste:12,5 Repeat"
//
// Digits and "." are keypad keys, "+ - * /" the keypad operators; "Enter",
// "Del", "Esc", "Back", "Home", "End", "Left", "Right", "Up", "Down",
// "Ctrl", "Shift", "A", "F5", "F12", "K<n>" (any other key code n) are whole
// key strokes;
// "Total", "Copy", "Paste:<clipboard text>" and "Repeat" are the commands;
// "Char:<c>" strokes the main-keyboard key that types c (the digits with
// their key codes 48 to 57, punctuation with code 0, as the window gives
// them); "NumberRow" toggles 数字キーで計算 and "Decimals:<F|0|2|3|4>" sets
// the decimal selector.
#pragma once

#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "MathErrors.h"
#include "Stroke.h"

namespace zumivo::testing {

struct ScriptedCalculator {
  explicit ScriptedCalculator(CalculatorState initial = {}) : calculator(box, initial) {}

  // Runs the script; returns the failure of its last action.  Every failure
  // on the way is also kept in `failures`.
  std::optional<std::string> Run(const std::string& script) {
    static const std::map<std::string, VirtualKey> kKeys = {
        {"+", vk::Add},       {"-", vk::Subtract},   {"*", vk::Multiply}, {"/", vk::Divide},
        {".", vk::Decimal},   {"Enter", vk::Return}, {"Del", vk::Delete}, {"Esc", vk::Escape},
        {"Back", vk::Back},   {"Home", vk::Home},    {"End", vk::End},    {"Left", vk::Left},
        {"Right", vk::Right}, {"Up", vk::Up},        {"Down", vk::Down},  {"Ctrl", vk::Control},
        {"Shift", vk::Shift}, {"A", vk::LetterA},    {"F5", vk::F5},      {"F12", vk::F12},
    };
    std::optional<std::string> failure;
    CalculatorOptions options = calculator.Options();
    std::istringstream words(script);
    std::string w;
    while (words >> w) {
      std::optional<MathFailure> stroke;
      std::optional<MathFailure> kind = MathFailureOf([&] {
        if (w.size() == 1 && w[0] >= '0' && w[0] <= '9') {
          stroke = Stroke(calculator, box, static_cast<VirtualKey>(vk::Numpad0 + (w[0] - '0')));
        } else if (kKeys.count(w)) {
          stroke = Stroke(calculator, box, kKeys.at(w));
        } else if (w[0] == 'K') {
          stroke = Stroke(calculator, box, static_cast<VirtualKey>(std::stoi(w.substr(1))));
        } else if (w == "Total") {
          calculator.DoTotal();
        } else if (w == "Copy") {
          calculator.Copy();
        } else if (w.rfind("Paste:", 0) == 0) {
          box.SetClipboard(w.substr(6));
          calculator.Paste();
        } else if (w == "Repeat") {
          options.repeat = !options.repeat;
          calculator.SetOptions(options);
        } else if (w == "NumberRow") {
          options.numberRow = !options.numberRow;
          calculator.SetOptions(options);
        } else if (w.rfind("Decimals:", 0) == 0) {
          options.decimals =
              w.substr(9) == "F" ? Decimals::Full : static_cast<Decimals>(std::stoi(w.substr(9)));
          calculator.SetOptions(options);
        } else if (w.rfind("Char:", 0) == 0 && w.size() == 6) {
          const char c = w[5];
          stroke = Stroke(calculator, box, c >= '0' && c <= '9' ? VirtualKey(c) : VirtualKey(0), c);
        } else {
          throw std::invalid_argument("unknown script word " + w);
        }
      });
      if (!kind) kind = stroke;
      std::optional<std::string> f;
      if (kind) f = std::string(ClassName(*kind));
      if (f) failures.push_back(*f);
      failure = f;
    }
    return failure;
  }

  const CalculatorState& State() const { return calculator.State(); }
  std::string Display() const { return box.Text(); }

  HeadlessTextBox box;
  Calculator calculator;
  std::vector<std::string> failures;
};

}  // namespace zumivo::testing
