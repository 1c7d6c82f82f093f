#include "Unit1.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QConcatenateTablesProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <stdexcept>

#include "AccessibleNames.h"
#include "DecimalSelector.h"
#include "DisplayWidth.h"
#include "ExceptionBox.h"
#include "FormLayout.h"
#include "Identity.h"
#include "JapaneseFont.h"
#include "KeepingNotice.h"
#include "MathErrors.h"
#include "MenuBarStyle.h"
#include "ModalBox.h"
#include "NumberRow.h"
#include "RegularFile.h"
#include "StoredSettings.h"
#include "TapeFile.h"
#include "TapeFileLoader.h"
#include "TapeFileProgress.h"
#include "TapeFileText.h"
#include "TapeLineText.h"
#include "TapePrint.h"
#include "TaxRateBox.h"
#include "VersionBox.h"

using namespace zumivo::layout;

TForm1::TForm1(const zumivo::Separators& separators, QWidget* parent)
    : QMainWindow(parent), calculator_(*this) {
  calculator_.UseSeparators(separators);
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral(ZUMIVO_NAME));
  setFont(zumivo::FormFont(12));
  BuildMenu();
  BuildControls();
  BuildTape();
  BuildSettings();
  BuildKeepingNotice();
  BuildTapeFileLoading();
  resize(kClientSize.width(), MainMenu1->sizeHint().height() + kClientSize.height());
  FitDisplayWidth();
  move(kWindowPosition);
}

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
// mark in full (with the panel's margins); nor lower than the display.
void TForm1::FitMinimumSize() {
  int least = kClientSize.width() + Memo1->width() - kMemo1Geometry.width();
  if (TapeList1->isVisibleTo(this)) {
    const int margins = kClientSize.width() - kTapeGeometry.width();
    least = std::max(least, TapeList1->MinimumWidthForAmounts() + margins);
  }
  setMinimumSize(least, MainMenu1->sizeHint().height() + kClientSize.height());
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
  // Shift+Insert too, the text box's own paste key: every text that enters
  // the display goes through the Paste command.
  Paste1->setShortcuts(
      {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)});
  N2 = Edit5->addSeparator();
  Repeat1 = Edit5->addAction(QStringLiteral("リピート"));
  Repeat1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
  Repeat1->setCheckable(true);
  Repeat1->setChecked(true);
  NumberRow1 = Edit5->addAction(QStringLiteral("数字キーで計算"));
  NumberRow1->setCheckable(true);
  Decimals1 = Edit5->addMenu(QStringLiteral("小数点"));
  auto* decimalGroup = new QActionGroup(Decimals1);
  for (const zumivo::Decimals d :
       {zumivo::Decimals::Full, zumivo::Decimals::Zero, zumivo::Decimals::Two,
        zumivo::Decimals::Three, zumivo::Decimals::Four, zumivo::Decimals::Add}) {
    QAction* choice =
        Decimals1->addAction(d == zumivo::Decimals::Full  ? QStringLiteral("F")
                             : d == zumivo::Decimals::Add ? QStringLiteral("A")
                                                          : QString::number(static_cast<int>(d)));
    choice->setCheckable(true);
    choice->setData(static_cast<int>(d));
    choice->setObjectName(QStringLiteral("Decimals%1").arg(choice->text()));
    zumivo::NameMenuItemForReaders(
        *choice, d == zumivo::Decimals::Full   ? QStringLiteral("F 小数をすべて表示")
                 : d == zumivo::Decimals::Zero ? QStringLiteral("0 小数なし")
                 : d == zumivo::Decimals::Add  ? QStringLiteral("A 加算モード、小数2桁")
                                              : QStringLiteral("%1 小数%1桁").arg(choice->text()));
    decimalGroup->addAction(choice);
    DecimalChoices.append(choice);
  }
  N3 = Edit5->addSeparator();
  TapeCopy1 = Edit5->addAction(QStringLiteral("テープをコピー"));
  TapeSave1 = Edit5->addAction(QStringLiteral("テープを保存..."));
  TapeOpen1 = Edit5->addAction(QStringLiteral("テープを開く..."));
  TapePrint1 = Edit5->addAction(QStringLiteral("テープを印刷..."));
  TapeClear1 = Edit5->addAction(QStringLiteral("テープをクリア"));
  N4 = Edit5->addSeparator();
  Tape1 = Edit5->addAction(QStringLiteral("テープ"));
  Tape1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
  Tape1->setCheckable(true);
  Calculate1 = zumivo::AddBookkeeperMenu(*MainMenu1);
  N1 = MainMenu1->addAction(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"));

  const std::pair<QAction*, const char*> names[] = {{Exit1, "Exit1"},
                                                    {Edit5->menuAction(), "Edit5"},
                                                    {Copy1, "Copy1"},
                                                    {Paste1, "Paste1"},
                                                    {N2, "N2"},
                                                    {Repeat1, "Repeat1"},
                                                    {NumberRow1, "NumberRow1"},
                                                    {Decimals1->menuAction(), "Decimals1"},
                                                    {N1, "N1"},
                                                    {N3, "N3"},
                                                    {TapeCopy1, "TapeCopy1"},
                                                    {TapeSave1, "TapeSave1"},
                                                    {TapeOpen1, "TapeOpen1"},
                                                    {TapePrint1, "TapePrint1"},
                                                    {TapeClear1, "TapeClear1"},
                                                    {N4, "N4"},
                                                    {Tape1, "Tape1"}};
  for (auto [item, name] : names) item->setObjectName(QString::fromLatin1(name));
  Edit5->setObjectName(QStringLiteral("Edit5"));
  Decimals1->setObjectName(QStringLiteral("Decimals1"));

  Wire(Exit1, &TForm1::Exit1Click);
  Wire(Copy1, &TForm1::Copy1Click);
  Wire(Paste1, &TForm1::Paste1Click);
  // The settings: Qt flips a checkable item's mark (and checks the chosen
  // decimal) before the handler runs, which hands the marks on.
  Wire(Repeat1, &TForm1::Repeat1Click);
  Wire(NumberRow1, &TForm1::NumberRow1Click);
  for (QAction* choice : DecimalChoices) Wire(choice, &TForm1::Decimals1Click);
  for (QAction* command : Calculate1.commands)
    connect(command, &QAction::triggered, this, [this, command] {
      zumivo::ReportFailures(this, [&] {
        Command1Click(static_cast<zumivo::BookkeeperCommand>(command->data().toInt()));
      });
    });
  Wire(Calculate1.taxRate, &TForm1::TaxRate1Click);
  Wire(Calculate1.itemCount, &TForm1::ItemCount1Click);
  for (QAction* choice : Calculate1.roundingChoices) Wire(choice, &TForm1::Rounding1Click);
  Wire(N1, &TForm1::N1Click);
  // Here the check mark is the panel's state: Qt's flip is what we want.
  Wire(Tape1, &TForm1::Tape1Click);
  Wire(TapeCopy1, &TForm1::TapeCopy1Click);
  Wire(TapeSave1, &TForm1::TapeSave1Click);
  Wire(TapeOpen1, &TForm1::TapeOpen1Click);
  Wire(TapePrint1, &TForm1::TapePrint1Click);
  Wire(TapeClear1, &TForm1::TapeClear1Click);
}

void TForm1::Wire(QAction* item, void (TForm1::*handler)()) {
  connect(item, &QAction::triggered, this,
          [this, handler] { zumivo::ReportFailures(this, [&] { (this->*handler)(); }); });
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

  setTabOrder(Memo1, Button1);
  Memo1->setFocus(Qt::OtherFocusReason);
}

// The panel fills the window below the display and the button, with the
// layout's margins: a taller or wider window shows more of the tape.
void TForm1::PlaceTape() {
  const int right = kClientSize.width() - kTapeGeometry.right() - 1;
  const int bottom = kClientSize.height() + kTapeGrowth - kTapeGeometry.bottom() - 1;
  const QSize client = centralWidget()->size();
  TapeList1->setGeometry(kTapeGeometry.left(), kTapeGeometry.top(),
                         std::max(0, client.width() - kTapeGeometry.left() - right),
                         std::max(0, client.height() - kTapeGeometry.top() - bottom));
}

void TForm1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  PlaceTape();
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

  // Shown, it comes after the Total button in the Tab cycle; Escape in it
  // hands the keyboard back to the display.
  setTabOrder(Button1, TapeList1);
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

TForm1::~TForm1() {
  // The restore's thread hands its result to this window: it ends first.
  if (restoring_.valid()) restoring_.wait();
}

// The kept tape is read in a thread of its own, so that the window maps as
// soon as it would without one (a million kept lines take a second to read
// on a slow disk); the keys work meanwhile, and what they add to the tape is
// kept once the reading is done.
void TForm1::KeepTape(const QString& folder) {
  zumivo::KeptTapeOptions options;
  options.startedAt = QDateTime::currentSecsSinceEpoch();
  keptTape_ = std::make_unique<zumivo::KeptTape>(folder.toStdString(), options);
  // A failed write is told on the journal's writer thread: the notice is
  // shown on the window's, once the key or command under way is done.
  keptTape_->OnWriteStopped([this](const std::string& why) {
    QMetaObject::invokeMethod(
        this, [this, why = QString::fromStdString(why)] { ReportKeepingStopped(why); },
        Qt::QueuedConnection);
  });
  restoring_ = std::async(std::launch::async, [this, kept = keptTape_.get()] {
    zumivo::RestoredTape restored = kept->Open();
    QMetaObject::invokeMethod(this, &TForm1::FinishRestoring, Qt::QueuedConnection);
    return restored;
  });
}

void TForm1::FinishRestoring() {
  if (tapeRestored_ || !restoring_.valid()) return;
  ShowRestoredTape(restoring_.get());
}

void TForm1::ReportKeepingStopped(const QString& why) {
  KeepingNotice1->NotKeeping(zumivo::NotKept::CannotWrite, why);
}

// At the window's foot, below the display and the tape: the window grows
// by its height (a maximised one keeps its size), so that nothing it shows
// is hidden by it.
void TForm1::BuildKeepingNotice() {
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

// A tape file is read in a thread of its own: a file of millions of lines
// takes seconds to parse, and the keys keep reaching the display meanwhile.
// Its progress shows under the notice, with 中止.
void TForm1::BuildTapeFileLoading() {
  tapeFileLoader_ = new zumivo::TapeFileLoader(this);
  TapeFileProgress1 = new zumivo::TapeFileProgress(KeepingNotice1->parentWidget());
  KeepingNotice1->parentWidget()->layout()->addWidget(TapeFileProgress1);
  connect(TapeFileProgress1, &zumivo::TapeFileProgress::Changed, this, &TForm1::FitStatusBar);
  connect(TapeFileProgress1, &zumivo::TapeFileProgress::CancelClicked, tapeFileLoader_,
          &zumivo::TapeFileLoader::Cancel);
  connect(tapeFileLoader_, &zumivo::TapeFileLoader::Progress, TapeFileProgress1,
          &zumivo::TapeFileProgress::Advanced);
  connect(tapeFileLoader_, &zumivo::TapeFileLoader::Cancelled, this, [this] {
    TapeFileProgress1->Ended();
    emit TapeFileOpened(false);
  });
  connect(tapeFileLoader_, &zumivo::TapeFileLoader::Loaded, this, [this] {
    TapeFileProgress1->Ended();
    zumivo::ReportFailures(this, [this] {
      emit TapeFileOpened(
          ShowOpenedTape(openingPath_, tapeFileLoader_->Take(), tapeFileLoader_->TakeRecords()));
    });
  });
}

void TForm1::ShowRestoredTape(zumivo::RestoredTape restored) {
  tapeHistory_->AddRuns(std::move(restored.runs));
  TapeList1->SetHistoryNotes(tapeHistory_->HasNotes());
  keptTape_->Follow(calculator_.GetTape());
  tapeRestored_ = true;
  emit TapeRestored();
  // Told on the notice, not in a box: the reading ends while the user may
  // be keying, and a box would take the keys.
  if (!restored.damage.empty())
    KeepingNotice1->Damaged(zumivo::DamagedText(QString::fromStdString(restored.damage),
                                                QString::fromStdString(restored.asidePath)));
  KeepingNotice1->NotKeeping(restored.notKept, QString::fromStdString(restored.error));
}

QString TForm1::TapeText() const {
  return tapeHistory_->PlainText() + tapeModel_->PlainText();
}

void TForm1::TapeCopy1Click() {
  QGuiApplication::clipboard()->setText(TapeText());
}

void TForm1::TapeSave1Click() {
  const QString path = QFileDialog::getSaveFileName(
      this, QStringLiteral("テープを保存"), QStringLiteral("テープ.txt"),
      QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
  zumivo::GiveKeyboardBack(*Memo1);
  if (!path.isEmpty()) SaveTapeTo(path);
}

QString TForm1::TapeFileText() const {
  std::string text;
  const auto& runs = tapeHistory_->Runs();
  for (std::size_t run = 0; run < runs.size(); ++run) {
    for (std::size_t i = 0; i < runs[run].lines.size(); ++i) {
      const auto extra = runs[run].extras.find(i);
      zumivo::AppendTapeFileLine(text, runs[run].lines[i],
                                 extra == runs[run].extras.end() ? nullptr : &extra->second,
                                 calculator_.NumberSeparators(), Options().decimals);
    }
    zumivo::AppendTapeFileDivider(text, tapeHistory_->Labels()[run].toStdString());
  }
  const zumivo::Tape& tape = calculator_.GetTape();
  for (std::size_t i = 0; i < tape.Size(); ++i)
    zumivo::AppendTapeFileLine(text, tape[i], tape.Extra(i), calculator_.NumberSeparators(),
                               Options().decimals);
  return QString::fromStdString(text);
}

zumivo::TapeRowsToPrint TForm1::RowsToPrint() const {
  zumivo::TapeRowsToPrint rows(calculator_.NumberSeparators(), Options().decimals);
  const auto& history = tapeHistory_->Runs();
  for (std::size_t r = 0; r < history.size(); ++r) {
    const auto& extras = history[r].extras;
    rows.AddRun(
        history[r].lines,
        [&extras](std::size_t i) -> const zumivo::TapeLineExtra* {
          const auto it = extras.find(i);
          return it == extras.end() ? nullptr : &it->second;
        },
        tapeHistory_->Labels()[r]);
  }
  const zumivo::Tape& tape = calculator_.GetTape();
  rows.AddRun(
      tape.Lines(), [&tape](std::size_t i) { return tape.Extra(i); }, QString());
  return rows;
}

void TForm1::PrintTapeOn(QPrinter& printer) const {
  zumivo::PrintTape(printer, RowsToPrint(),
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TForm1::TapePrint1Click() {
  QPrinter printer(QPrinter::HighResolution);
  zumivo::OfferPrintFile(printer, QDate::currentDate());
  QPrintPreviewDialog preview(&printer, this);
  preview.setWindowTitle(QStringLiteral("テープを印刷"));
  connect(&preview, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* p) { PrintTapeOn(*p); });
  preview.exec();
  zumivo::GiveKeyboardBack(*Memo1);
}

void TForm1::TapeOpen1Click() {
  const QString path = QFileDialog::getOpenFileName(
      this, QStringLiteral("テープを開く"), QString(),
      QStringLiteral("テキスト ファイル (*.txt);;すべてのファイル (*)"));
  zumivo::GiveKeyboardBack(*Memo1);
  if (!path.isEmpty()) OpenTapeFrom(path);
}

bool TForm1::IsOpeningTapeFile() const {
  return tapeFileLoader_->IsLoading();
}

static QString RefusalText(const QString& path, const QString& why) {
  return QStringLiteral("テープを開けませんでした（%1）: %2。").arg(path, why);
}

// Refused at once, in answer to テープを開く...'s own dialog: a box then
// takes no key meant for the calculator.
bool TForm1::RefuseTapeFile(const QString& path, const QString& why) {
  zumivo::ShowException(this, std::runtime_error(RefusalText(path, why).toStdString()));
  return false;
}

bool TForm1::OpenTapeFrom(const QString& path) {
  FinishRestoring();
  if (IsOpeningTapeFile())
    return RefuseTapeFile(path, QStringLiteral("ほかのテープ ファイルを開いているところです"));
  std::string why;
  std::uint64_t size = 0;
  zumivo::UniqueFd file = zumivo::OpenRegularFile(QFile::encodeName(path).toStdString(),
                                                  zumivo::kMaxTapeFileBytes, size, why);
  if (!file) return RefuseTapeFile(path, QString::fromStdString(why));
  openingPath_ = path;
  tapeFileLoader_->Start(std::move(file), size, calculator_.NumberSeparators(),
                         QFileInfo(path).fileName().toStdString(),
                         QDateTime::currentSecsSinceEpoch(), keptTape_ != nullptr);
  TapeFileProgress1->Started(QFileInfo(path).fileName());
  return true;
}

// Told on the progress line, not in a box: the reading ends while the
// user may be keying, and a box would take the keys.
bool TForm1::ShowOpenedTape(const QString& path, zumivo::OpenedTape opened, std::string records) {
  if (!opened.refusal.empty()) {
    TapeFileProgress1->Told(RefusalText(path, QString::fromStdString(opened.refusal)));
    return false;
  }
  const QString name = QFileInfo(path).fileName();
  // Kept as the window shows them, between the earlier runs and this
  // run's lines (their records made with them in the background).
  const int firstRow = tapeHistory_->rowCount();
  if (keptTape_) {
    keptTape_->KeepEarlierRecords(std::move(records));
    keptTape_->KeepSoon();
  }
  for (zumivo::KeptRun& run : opened.runs) {
    const QString label = QString::fromStdString(run.label);
    tapeHistory_->AddRun(std::move(run), label);
  }
  TapeList1->SetHistoryNotes(tapeHistory_->HasNotes());
  // The divider naming the file is shown at the panel's top, its lines
  // below it: the file may have gone in far above the newest line.
  if (!Tape1->isChecked()) Tape1->trigger();
  TapeList1->scrollTo(tapeShown_->index(firstRow, 0), QAbstractItemView::PositionAtTop);
  if (!opened.disagreements.empty()) {
    // A sentence, then one for each line (the first ten, and how many more).
    QStringList lines{QStringLiteral("%1 の数字が合いません。").arg(name)};
    for (std::size_t i = 0; i < opened.disagreements.size() && i < 10; ++i)
      lines << QString::fromStdString(opened.disagreements[i]) + QStringLiteral("。");
    if (opened.disagreements.size() > 10)
      lines << QStringLiteral("ほかに %1 行あります。").arg(opened.disagreements.size() - 10);
    TapeFileProgress1->Told(lines.join(u'\n'));
  }
  return true;
}

bool TForm1::SaveTapeTo(const QString& path) {
  const QString why = zumivo::SaveTextFile(path, TapeFileText());
  if (why.isEmpty()) return true;
  zumivo::ShowException(
      this,
      std::runtime_error(
          QStringLiteral("テープを保存できませんでした（%1）: %2。").arg(path, why).toStdString()));
  return false;
}

void TForm1::TapeClear1Click() {
  // Earlier runs still being read are part of what is cleared.
  FinishRestoring();
  if (!tapeHistory_->IsEmpty() &&
      QMessageBox::question(
          this, QStringLiteral("テープをクリア"),
          QStringLiteral("前回までのテープも消去されます。テープをクリアしますか?"),
          QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // The earlier runs go with the live tape, and come back with it on 元に戻す:
  // on the screen, and on disk in the same write as the live tape's lines.
  auto removed = std::make_shared<zumivo::TapeHistoryModel::Removed>();
  TapeEditor1->ClearTape(
      [this, removed] {
        *removed = tapeHistory_->TakeAll();
        TapeList1->SetHistoryNotes(false);
      },
      [this, removed] {
        if (keptTape_) keptTape_->KeepEarlierRuns(removed->runs);
        tapeHistory_->Restore(std::move(*removed));
        TapeList1->SetHistoryNotes(tapeHistory_->HasNotes());
      });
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
