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

}  // namespace zumivo
