#include "StoredSettings.h"

#include <QSettings>

namespace zumivo {
namespace {

const QString kNumberRow = QStringLiteral("NumberRow");
const QString kDecimals = QStringLiteral("Decimals");

}  // namespace

CalculatorOptions LoadStoredSettings() {
  CalculatorOptions options;
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zumivo"),
                  QStringLiteral("Zumivo"));
  options.numberRow = store.value(kNumberRow, false).toBool();
  // "F" or the number of decimals; anything else is the default.
  const QString decimals = store.value(kDecimals, QStringLiteral("F")).toString();
  for (const Decimals d : {Decimals::Zero, Decimals::Two, Decimals::Three, Decimals::Four})
    if (decimals == QString::number(static_cast<int>(d))) options.decimals = d;
  return options;
}

void StoreSettings(const CalculatorOptions& options) {
  QSettings store(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zumivo"),
                  QStringLiteral("Zumivo"));
  store.setValue(kNumberRow, options.numberRow);
  store.setValue(kDecimals, options.decimals == Decimals::Full
                                ? QStringLiteral("F")
                                : QString::number(static_cast<int>(options.decimals)));
}

}  // namespace zumivo
