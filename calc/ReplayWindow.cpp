/*
 * Keeps whichever was written last: SetText displaces a shown number, and Text formats the number
 * at each call.
 */
#include "ReplayWindow.h"

#include "DecimalSelector.h"

namespace zumivo {

void ReplayWindow::SetText(std::string_view text) {
  text_.assign(text.data(), text.size());
  showsNumber_ = false;
  known_ = true;
}

std::string ReplayWindow::Text() const {
  return showsNumber_ ? FormatDisplay(number_, separators_, decimals_) : text_;
}

}  // namespace zumivo
