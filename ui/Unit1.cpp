#include "Unit1.h"

#include <QAction>
#include <QConcatenateTablesProxyModel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "AccessibleNames.h"
#include "DecimalSelector.h"
#include "DisplayWidth.h"
#include "ExceptionBox.h"
#include "FormLayout.h"
#include "Identity.h"
#include "JapaneseFont.h"
#include "KeepingNotice.h"
#include "KeyStrip.h"
#include "MainMenu.h"
#include "MathErrors.h"
#include "ModalBox.h"
#include "NumberRow.h"
#include "StoredSettings.h"
#include "TapeFileProgress.h"
#include "TaxRateBox.h"
#include "VersionBox.h"

using namespace zumivo::layout;

TForm1::TForm1(const zumivo::Separators& separators, QWidget* parent)
    : QMainWindow(parent), calculator_(*this) {
  calculator_.UseSeparators(separators);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral(ZUMIVO_NAME));
  setFont(zumivo::FormFont(12));
  zumivo::BuildMainMenu(*this);
  BuildControls();
  BuildTape();
  BuildSettings();
  BuildStatusBar();
  tapeFiles_ = std::make_unique<zumivo::TapeFiles>(
      zumivo::TapeFileParts{*this, *Memo1, calculator_, *tapeModel_, *tapeHistory_, *tapeShown_,
                            *TapeList1, *TapeEditor1, *Tape1, *KeepingNotice1, *TapeFileProgress1});
  connect(tapeFiles_.get(), &zumivo::TapeFiles::Restored, this, &TForm1::TapeRestored);
  connect(tapeFiles_.get(), &zumivo::TapeFiles::Opened, this, &TForm1::TapeFileOpened);
  resize(kClientSize.width(),
         MainMenu1->sizeHint().height() + kClientSize.height() + StripHeight());
  FitDisplayWidth();
  move(kWindowPosition);
}

TForm1::~TForm1() = default;

// Where the font in use needs a wider display than the layout's, for the
// widest text of the decimal selector's setting, the display, the tape and
// the window grow by the difference; the button, the menu bar and the height
// stay where the layout puts them.
void TForm1::FitDisplayWidth() {
  const int extra = std::max(
      0, zumivo::DisplayWidthNeeded(*Memo1, calculator_.NumberSeparators(), Options().decimals) -
             kMemo1Geometry.width());
  Memo1->resize(kMemo1Geometry.width() + extra, kMemo1Geometry.height());
  FitMinimumSize();  // first: a narrower setting's window may then shrink
  resize(kClientSize.width() + extra, height());
}

// The window is never narrower than what shows the display's widest number
// in full, nor, while the tape shows, than what shows its widest amount and
// mark in full (with the panel's margins); nor lower than the display; nor,
// while キー列 shows, narrower or lower than what shows its buttons whole.
void TForm1::FitMinimumSize() {
  int least = kClientSize.width() + Memo1->width() - kMemo1Geometry.width();
  const int margins = kClientSize.width() - kTapeGeometry.width();
  if (TapeList1->isVisibleTo(this))
    least = std::max(least, TapeList1->MinimumWidthForAmounts() + margins);
  if (KeyStrip1->isVisibleTo(this)) least = std::max(least, KeyStrip1->LeastWidth() + margins);
  setMinimumSize(least, MainMenu1->sizeHint().height() + kClientSize.height() + StripHeight());
  if (width() < least) resize(least, height());
}

// The stored settings checked in the menu; the items' own check marks are
// the settings from here on.
void TForm1::BuildSettings() {
  const zumivo::CalculatorOptions stored = zumivo::LoadStoredSettings();
  NumberRow1->setChecked(stored.numberRow);
  for (QAction* choice : DecimalChoices)
    choice->setChecked(static_cast<zumivo::Decimals>(choice->data().toInt()) == stored.decimals);
  for (QAction* choice : Calculate1.roundingChoices)
    choice->setChecked(static_cast<zumivo::Rounding>(choice->data().toInt()) == stored.rounding);
  Calculate1.itemCount->setChecked(stored.itemCount);
  Calculate1.keyStrip->setChecked(zumivo::LoadKeyStripShown());
  KeyStrip1->setVisible(Calculate1.keyStrip->isChecked());
  zumivo::CalculatorOptions options = stored;
  options.repeat = Repeat1->isChecked();
  calculator_.SetOptions(options);
  tapeModel_->SetDecimals(stored.decimals);
  tapeHistory_->SetDecimals(stored.decimals);

  // At the bar's right end, where the eye finds it without it taking room
  // from the display.
  Registers1 = new QLabel(MainMenu1);
  Registers1->setObjectName(QStringLiteral("Registers1"));
  Registers1->setMargin(2);
  MainMenu1->setCornerWidget(Registers1, Qt::TopRightCorner);
  // Every change of M or G prints a line or changes one (a correction
  // replays the steps after it): the tape tells when to look again.
  for (const auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(tapeModel_.get(), signal, this, &TForm1::ShowRegisters);
  connect(tapeModel_.get(), &QAbstractItemModel::dataChanged, this, &TForm1::ShowRegisters);
  connect(tapeModel_.get(), &QAbstractItemModel::modelReset, this, &TForm1::ShowRegisters);
  ShowRegisters();
}

void TForm1::ApplySettings() {
  zumivo::CalculatorOptions options = Options();
  options.repeat = Repeat1->isChecked();
  options.numberRow = NumberRow1->isChecked();
  for (QAction* choice : DecimalChoices)
    if (choice->isChecked())
      options.decimals = static_cast<zumivo::Decimals>(choice->data().toInt());
  for (QAction* choice : Calculate1.roundingChoices)
    if (choice->isChecked())
      options.rounding = static_cast<zumivo::Rounding>(choice->data().toInt());
  options.itemCount = Calculate1.itemCount->isChecked();
  const bool decimalsChanged = options.decimals != Options().decimals;
  calculator_.SetOptions(options);
  zumivo::StoreSettings(options);
  if (!decimalsChanged) return;
  tapeModel_->SetDecimals(options.decimals);
  tapeHistory_->SetDecimals(options.decimals);
  FitDisplayWidth();
}

void TForm1::BuildControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);

  Memo1 = new zumivo::DisplayMemo(client);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setGeometry(kMemo1Geometry);
  Memo1->setFont(zumivo::FormFont(16));
  Memo1->SetKeypadDecimal(calculator_.NumberSeparators().Decimal());
  Memo1->setAccessibleName(QStringLiteral("表示"));
  Memo1->setAccessibleDescription(
      QStringLiteral("入力中の金額、または最後の結果。金額はテンキーで入力します。"));
  zumivo::QuietOperatorsIn(*Memo1);
  Memo1->SetMenuShortcuts({Exit1->shortcut(), Copy1->shortcut(), Paste1->shortcuts()[0],
                           Paste1->shortcuts()[1], Repeat1->shortcut(), Tape1->shortcut()});
  Memo1->AddMenuShortcuts(Calculate1.Shortcuts());
  Memo1->SetPasteCommand(Paste1);
  Memo1->CountKey = [this](zumivo::VirtualKey key, char typed) {
    return zumivo::CountedKey(key, typed, Options());
  };
  Memo1->OnKeyDown = [this](zumivo::VirtualKey key) { Memo1KeyDown(key); };
  Memo1->OnKeyUp = [this](zumivo::VirtualKey key) { Memo1KeyUp(key); };

  Button1 = new zumivo::TotalButton(QStringLiteral("Total"), client);
  Button1->setObjectName(QStringLiteral("Button1"));
  Button1->setGeometry(kButton1Geometry);
  Button1->setAccessibleName(QStringLiteral("Total（合計）"));
  Button1->setAccessibleDescription(
      QStringLiteral("合計を表示します。続けて2回押すと合計を0にクリアします。"));
  connect(Button1, &QPushButton::clicked, this,
          [this] { zumivo::ReportFailures(this, [&] { Button1Click(); }); });

  // Hidden until キー列 is checked; shown, its buttons follow the Total
  // button in the Tab cycle.
  KeyStrip1 = new zumivo::KeyStrip(Calculate1.commands, client);
  KeyStrip1->hide();
  setTabOrder(Memo1, Button1);
  QWidget* before = Button1;
  for (QWidget* key : KeyStrip1->Buttons()) {
    setTabOrder(before, key);
    before = key;
  }
  Memo1->setFocus(Qt::OtherFocusReason);
}

// The strip, then the panel, below the display and the button with the
// layout's margins: a taller or wider window shows more of the tape.
void TForm1::PlaceStripAndTape() {
  const int right = kClientSize.width() - kTapeGeometry.right() - 1;
  const int bottom = kClientSize.height() + kTapeGrowth - kTapeGeometry.bottom() - 1;
  const QSize client = centralWidget()->size();
  const int width = std::max(0, client.width() - kTapeGeometry.left() - right);
  KeyStrip1->setGeometry(kTapeGeometry.left(), kClientSize.height(), width,
                         KeyStrip1->RowsHeight());
  const int top = kTapeGeometry.top() + StripHeight();
  TapeList1->setGeometry(kTapeGeometry.left(), top, width,
                         std::max(0, client.height() - top - bottom));
}

// The strip's rows, and below them the margin the display has below it.
int TForm1::StripHeight() const {
  if (!KeyStrip1->isVisibleTo(this)) return 0;
  return KeyStrip1->RowsHeight() + kClientSize.height() - kMemo1Geometry.bottom() - 1;
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceStripAndTape();
  // Where no window manager holds the window to its minimum (an X server
  // without one), the window takes it back.
  if (width() < minimumWidth() || height() < minimumHeight())
    QTimer::singleShot(0, this, [this] { resize(width(), height()); });
}

// The panel is hidden at start, so the window is the plain adding machine
// until the user asks for the tape.  While hidden it takes no focus and
// is not in the tab chain: keys keep going to the display.
void TForm1::BuildTape() {
  tapeModel_ =
      std::make_unique<zumivo::TapeModel>(calculator_.GetTape(), calculator_.NumberSeparators());
  TapeList1 = new zumivo::TapePanel(centralWidget());
  TapeList1->setObjectName(QStringLiteral("TapeList1"));
  TapeList1->setGeometry(kTapeGeometry);
  tapeHistory_ = new zumivo::TapeHistoryModel(calculator_.NumberSeparators(), this);
  tapeShown_ = new QConcatenateTablesProxyModel(this);
  tapeShown_->addSourceModel(tapeHistory_);
  tapeShown_->addSourceModel(tapeModel_.get());
  TapeList1->setModel(tapeShown_);
  TapeList1->SetLiveTape(tapeModel_.get());
  TapeList1->setAccessibleName(QStringLiteral("テープ"));
  TapeList1->setAccessibleDescription(
      QStringLiteral("入力した金額、演算と合計の記録。新しい行が下に付きます。"));
  TapeList1->hide();

  // Shown, it comes after the Total button and キー列 in the Tab cycle;
  // Escape in it hands the keyboard back to the display.
  setTabOrder(KeyStrip1->Buttons().last(), TapeList1);
  setTabOrder(TapeList1, Memo1);
  connect(TapeList1, &zumivo::TapePanel::Left, this,
          [this] { Memo1->setFocus(Qt::OtherFocusReason); });

  TapeEditor1 = new zumivo::TapeEditor(calculator_, *TapeList1, *this);
  Edit5->insertActions(N4, {TapeEditor1->Correct1, TapeEditor1->Undo1, TapeEditor1->Redo1});
  Memo1->AddMenuShortcuts(TapeEditor1->Undo1->shortcuts() + TapeEditor1->Redo1->shortcuts());

  TapePopup1 = new QMenu(this);
  TapePopup1->setObjectName(QStringLiteral("TapePopup1"));
  TapePopup1->addActions({TapeCopy1, TapeSave1, TapeOpen1, TapePrint1, TapeClear1});
  TapePopup1->addSeparator();
  TapePopup1->addActions({TapeEditor1->Correct1, TapeEditor1->Delete1, TapeEditor1->Note1});
  TapePopup1->addSeparator();
  TapePopup1->addActions({TapeEditor1->Undo1, TapeEditor1->Redo1});
  TapeList1->SetContextMenu(TapePopup1);
}

void TForm1::Memo1KeyUp(zumivo::VirtualKey Key) {
  // A step may print its line before it changes the registers.
  const auto shown = qScopeGuard([this] { ShowRegisters(); });
  calculator_.Memo1KeyUp(Key);
}

void TForm1::Exit1Click() {
  close();
}

void TForm1::Memo1KeyDown(zumivo::VirtualKey Key) {
  // A step may print its line before it changes the registers.
  const auto shown = qScopeGuard([this] { ShowRegisters(); });
  calculator_.Memo1KeyDown(Key);
}

void TForm1::Copy1Click() {
  calculator_.Copy();
}

void TForm1::Paste1Click() {
  calculator_.Paste();
}

void TForm1::N1Click() {
  zumivo::ShowVersionBox(this);
}

void TForm1::Button1Click() {
  // A step may print its line before it changes the registers.
  const auto shown = qScopeGuard([this] { ShowRegisters(); });
  calculator_.DoTotal();
  // Back to the display, so the next keypad key reaches it; setFocus sends
  // no key event, so neither of the display's handlers runs.
  Memo1->setFocus(Qt::TabFocusReason);
}

void TForm1::Repeat1Click() {
  ApplySettings();
}

void TForm1::NumberRow1Click() {
  ApplySettings();
}

void TForm1::Decimals1Click() {
  ApplySettings();
}

void TForm1::Command1Click(zumivo::BookkeeperCommand command) {
  const auto shown = qScopeGuard([this] { ShowRegisters(); });
  calculator_.DoCommand(command);
  Memo1->setFocus(Qt::OtherFocusReason);
}

void TForm1::TaxRate1Click() {
  zumivo::TaxRateBox box(QString::number(Options().taxRate, 'g', 15),
                         calculator_.NumberSeparators().Decimal(), this);
  const bool given = zumivo::RunModal(box) == QDialog::Accepted;
  Memo1->setFocus(Qt::OtherFocusReason);
  if (!given) return;
  zumivo::CalculatorOptions options = Options();
  options.taxRate = box.Rate();
  calculator_.SetOptions(options);
  zumivo::StoreSettings(options);
}

void TForm1::ItemCount1Click() {
  ApplySettings();
}

void TForm1::Rounding1Click() {
  ApplySettings();
}

// The window grows downward by the strip's height (a maximised one keeps
// its size and the tape gives the room), and shrinks back when it goes.
void TForm1::KeyStrip1Click() {
  const bool show = Calculate1.keyStrip->isChecked();
  zumivo::StoreKeyStripShown(show);
  if (show == KeyStrip1->isVisibleTo(this)) return;
  const int before = height() - StripHeight();
  KeyStrip1->setVisible(show);
  FitMinimumSize();
  if (!isMaximized() && !isFullScreen()) resize(width(), before + StripHeight());
  PlaceStripAndTape();
}

void TForm1::ShowRegisters() {
  const zumivo::CalculatorState& state = calculator_.State();
  // Shown while not zero, as a printing calculator lights its M; a NaN
  // grand total is not zero either, and stays shown.
  const bool memory = !(state.Memory == 0);
  const bool grand = !(state.GrandTotal == 0);
  QStringList lit;
  if (memory) lit << QStringLiteral("M");
  if (grand) lit << QStringLiteral("G");
  Registers1->setText(lit.join(u' '));
  Registers1->setAccessibleName(memory && grand ? QStringLiteral("メモリーとグランドトータルあり")
                                : memory ? QStringLiteral("メモリーあり")
                                : grand  ? QStringLiteral("グランドトータルあり")
                                         : QStringLiteral("メモリーなし"));
  Registers1->setVisible(memory || grand);
}

void TForm1::Tape1Click() {
  const bool show = Tape1->isChecked();
  if (show == TapeList1->isVisibleTo(this)) return;
  TapeList1->setVisible(show);
  TapeList1->setFocusPolicy(show ? Qt::TabFocus : Qt::NoFocus);
  if (!show && TapeList1->hasFocus()) Memo1->setFocus(Qt::OtherFocusReason);
  FitMinimumSize();
  // A maximised window keeps its size: the panel takes the room below the
  // display.  Otherwise the window grows downward only (the display and the
  // button keep their places), never past the screen's bottom.
  if (isMaximized() || isFullScreen()) return;
  if (!show) {
    resize(width(), height() - tapeGrowth_);
    return;
  }
  int grown = height() + kTapeGrowth;
  if (screen()) {
    const QRect room = screen()->availableGeometry();
    const int frame = frameGeometry().height() - height();
    grown = std::min(grown, room.bottom() + 1 - frameGeometry().top() - frame);
  }
  tapeGrowth_ = std::max(0, grown - height());
  resize(width(), grown);
}

// At the window's foot, below the display and the tape: the window grows
// by its height (a maximised one keeps its size), so that nothing it shows
// is hidden by it.
void TForm1::BuildStatusBar() {
  // One column across the status bar, so that the tape file's progress goes
  // under the notice rather than sharing its line.
  auto* column = new QWidget(this);
  auto* layout = new QVBoxLayout(column);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  KeepingNotice1 = new zumivo::KeepingNotice(column);
  layout->addWidget(KeepingNotice1);
  statusBar()->setSizeGripEnabled(false);
  statusBar()->addWidget(column, 1);
  statusBar()->hide();
  connect(KeepingNotice1, &zumivo::KeepingNotice::Changed, this, &TForm1::FitStatusBar);
  TapeFileProgress1 = new zumivo::TapeFileProgress(column);
  layout->addWidget(TapeFileProgress1);
  connect(TapeFileProgress1, &zumivo::TapeFileProgress::Changed, this, &TForm1::FitStatusBar);
}

void TForm1::FitStatusBar() {
  const bool notice = !KeepingNotice1->isHidden(), progress = !TapeFileProgress1->isHidden();
  const int before = statusBar()->isVisible() ? statusBar()->height() : 0;
  int wanted = 0;
  if (notice || progress) {
    const int margins = statusBar()->contentsMargins().left() +
                        statusBar()->contentsMargins().right() +
                        2 * statusBar()->layout()->spacing();
    const int noticeHeight = notice ? KeepingNotice1->heightForWidth(width() - margins - 8) + 4 : 0;
    // What the reading found may wrap onto several lines: all of it shown.
    const int progressHeight =
        progress ? std::max(TapeFileProgress1->sizeHint().height(),
                            TapeFileProgress1->heightForWidth(width() - margins - 8))
                 : 0;
    wanted = noticeHeight + progressHeight;
    statusBar()->setFixedHeight(wanted);
    statusBar()->show();
  } else {
    statusBar()->hide();
  }
  if (wanted != before && !isMaximized() && !isFullScreen())
    resize(width(), height() - before + wanted);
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
void TForm1::FetchClipboard() {
  Memo1->FetchClipboardText();
}
void TForm1::PasteFromClipboard() {
  Memo1->PasteClipboardText();
}
