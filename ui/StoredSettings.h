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

// Whether the window shows キー列 (hidden unless the user chose it).
bool LoadKeyStripShown();
void StoreKeyStripShown(bool shown);

}  // namespace zumivo
