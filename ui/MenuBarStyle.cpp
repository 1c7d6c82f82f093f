#include "MenuBarStyle.h"

#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleOption>

namespace zumivo {
namespace {

// Fusion, the style of a plain Qt session, draws a menu-bar item highlighted
// only when it is selected and sunken (its menu open); in keyboard mode the
// active item is selected only, and would look like all the others.
class ActiveItemStyle final : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && (option->state & State_Selected)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem shown(*item);
        shown.state |= State_Sunken;
        QProxyStyle::drawControl(element, &shown, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void HighlightActiveMenuBarItem(QMenuBar& bar) {
  auto* style = new ActiveItemStyle;
  style->setParent(&bar);
  bar.setStyle(style);
}

}  // namespace zumivo
