// The floor that bench/startup.sh measures the program against: a bare Qt 6
// Widgets window with what the program's window has (a menu bar, a text
// edit, a button) and nothing of its own.  Its title is "Zumivo bare".
// With --japanese its menu has the program's Japanese captions, so that it
// loads the same Japanese face the program's menu needs (the floor of a
// window that shows Japanese); its title is then "Zumivo bare ja".
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  const bool japanese = QApplication::arguments().contains(QStringLiteral("--japanese"));
  QMainWindow window;
  if (japanese) {
    window.setWindowTitle(QStringLiteral("Zumivo bare ja"));
    window.menuBar()->addAction(QStringLiteral("終了"));
    window.menuBar()->addMenu(QStringLiteral("編集"))->addAction(QStringLiteral("コピー"));
  } else {
    window.setWindowTitle(QStringLiteral("Zumivo bare"));
    window.menuBar()->addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Copy"));
  }
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  (new QPushButton(QStringLiteral("Total"), client))->setGeometry(6, 8, 43, 23);
  (new QPlainTextEdit(client))->setGeometry(56, 8, 158, 23);
  window.resize(218, window.menuBar()->sizeHint().height() + 36);
  window.show();
  return QApplication::exec();
}
