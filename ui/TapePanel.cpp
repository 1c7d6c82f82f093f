#include "TapePanel.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>

namespace zumivo {

TapePanel::TapePanel(QWidget* parent) : QListView(parent) {
  setFocusPolicy(Qt::NoFocus);
  // All rows the same height: the view then lays out a million rows without
  // measuring each.
  setUniformItemSizes(true);
  setLayoutMode(QListView::Batched);
  setSelectionMode(QAbstractItemView::NoSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setTextElideMode(Qt::ElideLeft);
}

void TapePanel::setModel(QAbstractItemModel* model) {
  QListView::setModel(model);
  // Decided before the rows arrive, while the scroll bar still shows where
  // the user was.
  connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] {
    const QScrollBar* bar = verticalScrollBar();
    followBottom_ = bar->value() >= bar->maximum();
  });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
    if (followBottom_) scrollToBottom();
  });
}

void TapePanel::contextMenuEvent(QContextMenuEvent* event) {
  if (contextMenu_) contextMenu_->exec(event->globalPos());
}

}  // namespace zumivo
