// The main form: the display Memo1, the Total button Button1 and the menu
// bar MainMenu1.  It owns the calculator, routes the window's events to it
// and carries the menu commands.  Every handler may throw; the entry points
// that Qt calls report the failure in the exception box.
#pragma once

#include <QMainWindow>
#include <future>
#include <memory>

#include "BookkeeperMenu.h"
#include "Calculator.h"
#include "CalculatorWindow.h"
#include "DisplayMemo.h"
#include "KeptTape.h"
#include "TapeEditor.h"
#include "TapeFileText.h"
#include "TapeHistoryModel.h"
#include "TapeModel.h"
#include "TapePanel.h"
#include "TapePrintRows.h"
#include "TotalButton.h"

class QAction;
class QConcatenateTablesProxyModel;
class QLabel;
class QMenu;
class QMenuBar;
class QPrinter;

namespace zumivo {
class KeepingNotice;
class TapeFileLoader;
class TapeFileProgress;
}  // namespace zumivo

class TForm1 final : public QMainWindow, public zumivo::CalculatorWindow {
  Q_OBJECT

 public:
  // The display and the tape write and read numbers with separators (the
  // user's numeric conventions; "," and "." by default).
  explicit TForm1(const zumivo::Separators& separators = {}, QWidget* parent = nullptr);
  ~TForm1() override;

  // Components.  Owned by the form through Qt's parent tree.
  zumivo::DisplayMemo* Memo1;
  QMenuBar* MainMenu1;
  QAction* Exit1;
  QMenu* Edit5;
  QAction* Copy1;
  QAction* Paste1;
  QAction* N1;
  zumivo::TotalButton* Button1;
  QAction* N2;
  QAction* Repeat1;
  // The two settings kept between runs: the main keyboard as a keypad, and
  // the decimal selector (F, 0, 2, 3, 4, one checked).
  QAction* NumberRow1;
  QMenu* Decimals1;
  QList<QAction*> DecimalChoices;
  // The tape: its commands, then the item that shows and hides the panel.
  QAction* N3;
  QAction* TapeCopy1;
  QAction* TapeSave1;
  QAction* TapeOpen1;
  QAction* TapePrint1;
  QAction* TapeClear1;
  QAction* N4;
  QAction* Tape1;
  // 計算: the bookkeeper's commands and their settings.
  zumivo::BookkeeperMenu Calculate1;
  // 「M」「G」 beside the menu while the memory or the grand total holds
  // something.
  QLabel* Registers1;
  QMenu* TapePopup1;  // the panel's context menu: the tape commands, then the line commands
  zumivo::TapePanel* TapeList1;
  // 訂正..., 削除, メモ..., 元に戻す, やり直し on the panel's lines.
  zumivo::TapeEditor* TapeEditor1;
  // The balloon that tells why number-row digits were not counted.
  // The line that says this run's tape is not kept, or was found damaged.
  zumivo::KeepingNotice* KeepingNotice1;
  // The line that shows a tape file being opened, with 中止.
  zumivo::TapeFileProgress* TapeFileProgress1;

  // Event handlers.
  void Memo1KeyUp(zumivo::VirtualKey Key);
  void Exit1Click();
  void Memo1KeyDown(zumivo::VirtualKey Key);
  void Copy1Click();
  void Paste1Click();
  void N1Click();
  void Button1Click();
  void Repeat1Click();
  void NumberRow1Click();
  void Decimals1Click();
  void Command1Click(zumivo::BookkeeperCommand command);
  void TaxRate1Click();
  void ItemCount1Click();
  void Rounding1Click();
  void Tape1Click();
  void TapeCopy1Click();
  void TapeSave1Click();
  void TapeOpen1Click();
  void TapePrint1Click();
  void TapeClear1Click();

  // Writes the tape's text to path; a failure is shown in the error box and
  // leaves no file behind.  Returns whether it was written.
  bool SaveTapeTo(const QString& path);
  // Opens the tape file at path to show it as history above a divider
  // naming the file.  What is no regular file is refused at once in a box
  // (false); otherwise the file is read in the background while the window
  // takes keys, and TapeFileOpened(opened) tells the outcome: a file that is
  // no whole tape is refused in a box and changes nothing, figures that do
  // not add up are listed in a box, 中止 leaves the tape as it was.
  bool OpenTapeFrom(const QString& path);
  bool IsOpeningTapeFile() const;
  // Paints the whole tape (history and live) on printer: what the print
  // dialog's preview, its printers and its PDF file get.
  void PrintTapeOn(QPrinter& printer) const;
  // The rows PrintTapeOn prints, read from the tape as they are painted:
  // valid while the tape is unchanged.
  zumivo::TapeRowsToPrint RowsToPrint() const;
  const zumivo::TapeModel& TapeLines() const { return *tapeModel_; }
  // The earlier runs shown above the live tape.
  const zumivo::TapeHistoryModel& TapeHistory() const { return *tapeHistory_; }
  // Shows the tape kept in folder as history and keeps this run's tape there
  // from now on.  The kept tape is read in the background: TapeRestored()
  // is emitted once it is shown; a damaged kept tape, or one that cannot be
  // kept, is then reported on KeepingNotice1.
  void KeepTape(const QString& folder);
  bool IsTapeRestored() const { return tapeRestored_; }

 signals:
  void TapeRestored();
  void TapeFileOpened(bool opened);

 public:
  const zumivo::CalculatorState& State() const { return calculator_.State(); }
  zumivo::Calculator& Calculator() { return calculator_; }
  const zumivo::CalculatorOptions& Options() const { return calculator_.Options(); }

  // zumivo::CalculatorWindow: the display and the hint.
  std::string Text() const override;
  void SetText(std::string_view text) override;
  void Clear() override;
  void PlaceCaretAtEnd() override;
  void SelectAll() override;
  void CopySelectionToClipboard() override;
  void FetchClipboard() override;
  void PasteFromClipboard() override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void PlaceTape();
  void BuildMenu();
  void BuildControls();
  void BuildTape();
  // Shows the kept tape once it is read; called early (waiting for the
  // reading) by the commands that change the history, so that they change
  // it whole and are kept.
  void FinishRestoring();
  void ShowRestoredTape(zumivo::RestoredTape restored);
  // Tells the user, on the notice, that this run's tape is no longer kept.
  void ReportKeepingStopped(const QString& why);
  void BuildKeepingNotice();
  // The status bar shows while the notice or the progress does, and the
  // window grows by its height.
  void FitStatusBar();
  void BuildTapeFileLoading();
  // The tape file read in the background, shown above the live tape.
  bool ShowOpenedTape(const QString& path, zumivo::OpenedTape opened, std::string records);
  bool RefuseTapeFile(const QString& path, const QString& why);
  // What the panel shows, as text: the history, then the live tape.
  QString TapeText() const;
  // The same as a tape file: every line's exact amount, note and dividers.
  QString TapeFileText() const;
  void BuildSettings();
  void ShowRegisters();
  // The settings as the menu shows them, handed to the calculator, the tape
  // and the display's width, and kept for the next run.
  void ApplySettings();
  void FitDisplayWidth();
  void FitMinimumSize();
  // Connects a menu item to its handler inside the failure report.
  void Wire(QAction* item, void (TForm1::*handler)());

  zumivo::Calculator calculator_;
  // Goes before the calculator whose tape it reads; the panel lets go of it
  // when it goes.
  std::unique_ptr<zumivo::TapeModel> tapeModel_;
  zumivo::TapeHistoryModel* tapeHistory_ = nullptr;
  // The history, then the live tape: what the panel shows.
  QConcatenateTablesProxyModel* tapeShown_ = nullptr;
  // Follows the calculator's tape, so it goes first.
  std::unique_ptr<zumivo::KeptTape> keptTape_;
  std::future<zumivo::RestoredTape> restoring_;
  bool tapeRestored_ = false;
  zumivo::TapeFileLoader* tapeFileLoader_ = nullptr;
  QString openingPath_;
  int tapeGrowth_ = 0;  // what showing the tape added to the window's height
};
