// The tape panel under the display: a list that never takes the keyboard
// focus (keys keep going to the display) and follows the newest line unless
// the user has scrolled up to read.
#pragma once

#include <QListView>

class QMenu;

namespace zumivo {

class TapePanel final : public QListView {
  Q_OBJECT

 public:
  explicit TapePanel(QWidget* parent = nullptr);

  void setModel(QAbstractItemModel* model) override;
  // The menu the panel shows on a right click.
  void SetContextMenu(QMenu* menu) { contextMenu_ = menu; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  bool followBottom_ = true;
  QMenu* contextMenu_ = nullptr;
};

}  // namespace zumivo
