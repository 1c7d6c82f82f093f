// One whole key stroke on the headless text box, in the order the window
// gives them: the key-press rule, then the box applies the key (unless the
// rule failed), then the release.
#pragma once

#include <optional>

#include "Calculator.h"
#include "HeadlessTextBox.h"
#include "MathErrors.h"
#include "VirtualKeys.h"

namespace zumivo {

// Returns the kind of failure, if any; with two, the later one.
std::optional<MathFailure> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key);

// A stroke of a main-keyboard key that types the character typed: it counts
// as the calculator's options say (NumberRow.h), and the box types the
// character where the key counts as itself.
std::optional<MathFailure> Stroke(Calculator& calculator, HeadlessTextBox& box, VirtualKey key,
                                  char typed);

}  // namespace zumivo
