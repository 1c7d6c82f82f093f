#include "Unit1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <algorithm>

#include "DisplayWidth.h"
#include "ExceptionBox.h"
#include "JapaneseFont.h"
#include "MenuBarStyle.h"
#include "VersionBox.h"

TForm1* Form1 = nullptr;

namespace {

// The layout, in pixels at 96 dpi, relative to the client area below the
// menu bar; Qt's high-DPI scaling takes it to other resolutions.
constexpr QRect kMemo1Geometry(56, 8, 158, 23);
constexpr QRect kButton1Geometry(6, 8, 43, 23);
constexpr QSize kClientSize(218, 36);
constexpr QPoint kWindowPosition(215, 134);

}  // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent), calculator_(*this) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("Zumivo"));
  setFont(zumivo::FormFont(12));
  BuildMenu();
  BuildControls();
  // Where the font in use needs a wider display than the layout's, the
  // display and the window grow by the difference; the button, the menu bar
  // and the height stay where the layout puts them.
  const int extra = std::max(0, zumivo::DisplayWidthNeeded(*Memo1) - kMemo1Geometry.width());
  Memo1->resize(kMemo1Geometry.width() + extra, kMemo1Geometry.height());
  resize(kClientSize.width() + extra, MainMenu1->sizeHint().height() + kClientSize.height());
  move(kWindowPosition);
}

void TForm1::BuildMenu() {
  MainMenu1 = menuBar();
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  zumivo::HighlightActiveMenuBarItem(*MainMenu1);
  // Items on the bar itself show no shortcut text; their shortcuts work
  // all the same, as the bar is part of the window.
  Exit1 = MainMenu1->addAction(QStringLiteral("終了"));
  Exit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  Edit5 = MainMenu1->addMenu(QStringLiteral("編集"));
  Copy1 = Edit5->addAction(QStringLiteral("コピー"));
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste1 = Edit5->addAction(QStringLiteral("貼り付け"));
  Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  N2 = Edit5->addSeparator();
  Repeat1 = Edit5->addAction(QStringLiteral("リピート"));
  Repeat1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  Repeat1->setCheckable(true);
  Repeat1->setChecked(true);
  N1 = MainMenu1->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));

  const std::pair<QAction*, const char*> names[] = {
      {Exit1, "Exit1"}, {Edit5->menuAction(), "Edit5"}, {Copy1, "Copy1"}, {Paste1, "Paste1"},
      {N2, "N2"},       {Repeat1, "Repeat1"},           {N1, "N1"}};
  for (auto [item, name] : names) item->setObjectName(QString::fromLatin1(name));
  Edit5->setObjectName(QStringLiteral("Edit5"));

  Wire(Exit1, &TForm1::Exit1Click);
  Wire(Copy1, &TForm1::Copy1Click);
  Wire(Paste1, &TForm1::Paste1Click);
  // A checkable QAction flips its own check mark before it reports the
  // trigger; the Repeat command is the one that toggles it, so undo Qt's flip
  // first and let Repeat1Click do it.
  connect(Repeat1, &QAction::triggered, this, [this] {
    Repeat1->setChecked(!Repeat1->isChecked());
    zumivo::ReportFailures(this, [&] { Repeat1Click(Repeat1); });
  });
  Wire(N1, &TForm1::N1Click);
}

void TForm1::Wire(QAction* item, void (TForm1::*handler)(QObject*)) {
  connect(item, &QAction::triggered, this,
          [this, item, handler] { zumivo::ReportFailures(this, [&] { (this->*handler)(item); }); });
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);

  Memo1 = new zumivo::DisplayMemo(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(kMemo1Geometry);
  Memo1->setFont(zumivo::FormFont(16));
  Memo1->setAccessibleName(QStringLiteral("Display"));
  Memo1->setAccessibleDescription(QStringLiteral(
      "The amount being keyed or the last result. Key amounts on the numeric keypad."));
  Memo1->SetMenuShortcuts(
      {Exit1->shortcut(), Copy1->shortcut(), Paste1->shortcut(), Repeat1->shortcut()});
  Memo1->OnKeyDown = [this](QObject* sender, zumivo::VirtualKey& key, Qt::KeyboardModifiers shift) {
    Memo1KeyDown(sender, key, shift);
  };
  Memo1->OnKeyUp = [this](QObject* sender, zumivo::VirtualKey& key, Qt::KeyboardModifiers shift) {
    Memo1KeyUp(sender, key, shift);
  };

  Button1 = new zumivo::TotalButton(QStringLiteral("Total"), client);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(kButton1Geometry);
  Button1->setAccessibleName(QStringLiteral("Total"));
  Button1->setAccessibleDescription(
      QStringLiteral("Shows the running total; pressed twice in a row, clears it."));
  connect(Button1, &QPushButton::clicked, this,
          [this] { zumivo::ReportFailures(this, [&] { Button1Click(Button1); }); });

  setTabOrder(Memo1, Button1);
  Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm1::Memo1KeyUp(QObject*, zumivo::VirtualKey& Key, Qt::KeyboardModifiers) {
  calculator_.Memo1KeyUp(Key);
}

void TForm1::Exit1Click(QObject*) {
  close();
}

void TForm1::Memo1KeyDown(QObject*, zumivo::VirtualKey& Key, Qt::KeyboardModifiers) {
  calculator_.Memo1KeyDown(Key);
}

void TForm1::Copy1Click(QObject*) {
  calculator_.Copy();
}

void TForm1::Paste1Click(QObject*) {
  // When the number cannot be read, the pasted text stays on display with
  // the caret after it.
  struct CommitOnExit {
    zumivo::DisplayMemo* memo;
    ~CommitOnExit() { memo->CommitPendingPaste(); }
  } commit{Memo1};
  calculator_.Paste();
}

void TForm1::N1Click(QObject*) {
  zumivo::ShowVersionBox(this);
}

void TForm1::Button1Click(QObject*) {
  calculator_.DoTotal();
  // Back to the display, so the next keypad key reaches it; setFocus sends
  // no key event, so neither of the display's handlers runs.
  Memo1->setFocus(Qt::TabFocusReason);
}

void TForm1::Repeat1Click(QObject*) {
  Repeat1->setChecked(!Repeat1->isChecked());
}

std::string TForm1::Text() const {
  return Memo1->Utf8Text();
}
void TForm1::SetText(std::string_view text) {
  Memo1->SetUtf8Text(text);
}
void TForm1::Clear() {
  Memo1->ClearText();
}
void TForm1::PlaceCaretAtEnd() {
  Memo1->PlaceCaretAtEnd();
}
void TForm1::SelectAll() {
  Memo1->SelectAllText();
}
void TForm1::CopySelectionToClipboard() {
  Memo1->CopySelection();
}
void TForm1::PasteFromClipboard() {
  Memo1->PasteClipboardText();
}
bool TForm1::RepeatChecked() const {
  return Repeat1->isChecked();
}
