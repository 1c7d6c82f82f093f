#include "StoredSettings.h"

#include <QSettings>
#include <cmath>
#include <memory>

#include "TaxRate.h"

namespace zumivo {
namespace {

const QString kNumberRow = QStringLiteral("NumberRow");
const QString kDecimals = QStringLiteral("Decimals");
const QString kRounding = QStringLiteral("Rounding");
const QString kItemCount = QStringLiteral("ItemCount");
const QString kTaxRate = QStringLiteral("TaxRate");
const QString kKeyStrip = QStringLiteral("KeyStrip");

// 端数処理 as kept: a word each, so that the file reads as the menu does.
constexpr std::pair<Rounding, const char*> kRoundingWords[] = {{Rounding::NoRounding, "none"},
                                                               {Rounding::HalfAway, "half"},
                                                               {Rounding::Up, "up"},
                                                               {Rounding::Down, "down"}};

QString DecimalsWord(Decimals d) {
  if (d == Decimals::Full) return QStringLiteral("F");
  if (d == Decimals::Add) return QStringLiteral("A");
  return QString::number(static_cast<int>(d));
}

// The file the header names, the same for every value read and written.
std::unique_ptr<QSettings> OpenStore() {
  return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                     QStringLiteral("Zumivo"), QStringLiteral("Zumivo"));
}

}  // namespace

CalculatorOptions LoadStoredSettings() {
  CalculatorOptions options;
  const auto opened = OpenStore();
  QSettings& store = *opened;
  options.numberRow = store.value(kNumberRow, false).toBool();
  // "F", "A" or the number of decimals; anything else is the default.
  const QString decimals = store.value(kDecimals, QStringLiteral("F")).toString();
  for (const Decimals d :
       {Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four, Decimals::Add})
    if (decimals == DecimalsWord(d)) options.decimals = d;
  const QString rounding = store.value(kRounding).toString();
  for (const auto& [mode, word] : kRoundingWords)
    if (rounding == QLatin1String(word)) options.rounding = mode;
  options.itemCount = store.value(kItemCount, false).toBool();
  // A rate edited by hand outside what 税率... takes is the default.
  bool read = false;
  const double rate = store.value(kTaxRate, kDefaultTaxRate).toDouble(&read);
  if (read && std::isfinite(rate) && rate >= 0 && rate <= kHighestTaxRate) options.taxRate = rate;
  return options;
}

void StoreSettings(const CalculatorOptions& options) {
  const auto opened = OpenStore();
  QSettings& store = *opened;
  store.setValue(kNumberRow, options.numberRow);
  store.setValue(kDecimals, DecimalsWord(options.decimals));
  for (const auto& [mode, word] : kRoundingWords)
    if (options.rounding == mode) store.setValue(kRounding, QLatin1String(word));
  store.setValue(kItemCount, options.itemCount);
  store.setValue(kTaxRate, options.taxRate);
}

bool LoadKeyStripShown() {
  return OpenStore()->value(kKeyStrip, false).toBool();
}

void StoreKeyStripShown(bool shown) {
  OpenStore()->setValue(kKeyStrip, shown);
}

}  // namespace zumivo
