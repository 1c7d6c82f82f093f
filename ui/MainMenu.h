// The form's menu bar: 終了, 編集 (the display's commands, its settings and
// the tape's commands), 計算 and ﾊﾞｰｼﾞｮﾝ, each item wired to the form's
// handler inside the failure report.
#pragma once

class TForm1;

namespace zumivo {

// Fills form's menu bar and the form's members that name its items.
void BuildMainMenu(TForm1& form);

}  // namespace zumivo
