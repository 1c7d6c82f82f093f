// The main form: the display Memo1, the Total button Button1 and the menu
// bar MainMenu1.  It owns the calculator, routes the window's events to it
// and carries the menu commands.  Every handler may throw; the entry points
// that Qt calls report the failure in the exception box.
#pragma once

#include <QMainWindow>
#include <memory>
#include <utility>

#include "BookkeeperMenu.h"
#include "Calculator.h"
#include "CalculatorWindow.h"
#include "DisplayMemo.h"
#include "TapeEditor.h"
#include "TapeFiles.h"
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
class KeyStrip;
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
  // The tape: its commands (TapeFiles1's), then the item that shows and
  // hides the panel.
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
  // キー列: the commands as buttons under the display, while Calculate1's
  // keyStrip item is checked.
  zumivo::KeyStrip* KeyStrip1;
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
  void KeyStrip1Click();
  void Tape1Click();

  // 保存, 開く, 印刷 of the tape and the kept tape; the form's own calls
  // below go to it as they are, for main and the tests.
  zumivo::TapeFiles& TapeFiles1() { return *tapeFiles_; }
  bool SaveTapeTo(const QString& path) { return tapeFiles_->SaveTapeTo(path); }
  bool OpenTapeFrom(const QString& path) { return tapeFiles_->OpenTapeFrom(path); }
  bool IsOpeningTapeFile() const { return tapeFiles_->IsOpeningTapeFile(); }
  void PrintTapeOn(QPrinter& printer) const { tapeFiles_->PrintTapeOn(printer); }
  zumivo::TapeRowsToPrint RowsToPrint() const { return tapeFiles_->RowsToPrint(); }
  void KeepTape(const QString& folder, zumivo::KeptTapeOptions options = {}) {
    tapeFiles_->KeepTape(folder, std::move(options));
  }
  bool IsTapeRestored() const { return tapeFiles_->IsTapeRestored(); }
  const zumivo::TapeModel& TapeLines() const { return *tapeModel_; }
  // The earlier runs shown above the live tape.
  const zumivo::TapeHistoryModel& TapeHistory() const { return *tapeHistory_; }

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
  // The strip and the panel fill the window's width below the display and
  // the button, the panel its height.
  void PlaceStripAndTape();
  // What the shown strip adds to the window's height.
  int StripHeight() const;
  void BuildControls();
  void BuildTape();
  // The notice and the tape file's progress, in the status bar.
  void BuildStatusBar();
  // The status bar shows while the notice or the progress does, and the
  // window grows by its height.
  void FitStatusBar();
  void BuildSettings();
  void ShowRegisters();
  // The settings as the menu shows them, handed to the calculator, the tape
  // and the display's width, and kept for the next run.
  void ApplySettings();
  void FitDisplayWidth();
  void FitMinimumSize();

  zumivo::Calculator calculator_;
  // Goes before the calculator whose tape it reads; the panel lets go of it
  // when it goes.
  std::unique_ptr<zumivo::TapeModel> tapeModel_;
  zumivo::TapeHistoryModel* tapeHistory_ = nullptr;
  // The history, then the live tape: what the panel shows.
  QConcatenateTablesProxyModel* tapeShown_ = nullptr;
  // Follows the calculator's tape, so it goes first.
  std::unique_ptr<zumivo::TapeFiles> tapeFiles_;
  int tapeGrowth_ = 0;  // what showing the tape added to the window's height
};
