/*
 * Turns an errno value handed in by the caller into a short Japanese clause through one switch;
 * codes that read the same to the user, such as EACCES and EPERM, share a clause.
 */
#include "SystemErrorText.h"

#include <cerrno>

namespace zumivo {

std::string SystemErrorText(int error) {
  switch (error) {
    case ENOENT: return "ファイルまたはフォルダーがありません";
    case EACCES:
    case EPERM: return "アクセスが許可されていません";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの割り当てを使い切りました";
    case EROFS: return "読み取り専用のファイルシステムです";
    case EISDIR: return "フォルダーです";
    case ENOTDIR: return "途中にフォルダーでないものがあります";
    case EIO: return "ディスクの読み書きに失敗しました";
    case ENAMETOOLONG: return "名前が長すぎます";
    case ELOOP: return "リンクがたどりきれません";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENOMEM: return "メモリが足りません";
    case EEXIST: return "同じ名前のものがすでにあります";
    case EFBIG: return "ファイルが大きくなりすぎます";
    case EBUSY:
    case ETXTBSY: return "ほかで使われています";
    case ENXIO:
    case ENODEV: return "装置がありません";
    case ESTALE:
    case ENOTCONN:
    case EHOSTDOWN: return "ファイルのある場所につながりません";
    // The number stays in the text, so an error without a clause of its own can still be
    // identified.
    default: return "システムのエラーです（番号 " + std::to_string(error) + "）";
  }
}

}  // namespace zumivo
