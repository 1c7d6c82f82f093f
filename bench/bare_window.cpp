// The floor that bench/startup.sh measures the program against: a bare Qt 6
// Widgets window with what the program's window has (a menu bar, a text
// edit, a button) and nothing of its own.  Its title is "Zumivo bare".
#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Zumivo bare"));
  window.menuBar()->addMenu(QStringLiteral("Edit"))->addAction(QStringLiteral("Copy"));
  auto* client = new QWidget(&window);
  window.setCentralWidget(client);
  (new QPushButton(QStringLiteral("Total"), client))->setGeometry(6, 8, 43, 23);
  (new QPlainTextEdit(client))->setGeometry(56, 8, 158, 23);
  window.resize(218, window.menuBar()->sizeHint().height() + 36);
  window.show();
  return QApplication::exec();
}
