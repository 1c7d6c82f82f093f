// The settings kept between runs, in the user's configuration directory
// ($XDG_CONFIG_HOME/Zumivo/Zumivo.conf, ~/.config by default): 数字キーで計算,
// 小数点, 端数処理, 件数 and 税率.  Repeat is not kept: it is on at every start.
#pragma once

#include "CalculatorOptions.h"

namespace zumivo {

// The stored settings over the defaults; a missing or unreadable value
// leaves its default.
CalculatorOptions LoadStoredSettings();
void StoreSettings(const CalculatorOptions& options);

}  // namespace zumivo
