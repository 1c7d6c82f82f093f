// The exception box: how every failure that escapes one of the window's
// handlers is reported.  Qt must never see an exception unwind through its
// event loop, so each entry point (key event, click, menu command, start-up)
// runs its work through ReportFailures.
#pragma once

#include <QString>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

class QWidget;

namespace zumivo {

// The box's text: the message, with "." appended when its last character is
// above "." in code order (its first byte compared, so every letter, digit
// and multi-byte character gets one; ".", ")", " " and the like do not),
// except a Japanese full stop "。", which ends a sentence already.
//   "浮動小数点数のオーバーフロー" -> "浮動小数点数のオーバーフロー."
//   "…に残しました。" -> "…に残しました。"
//   "Bad value (7)" -> "Bad value (7)"
//   ""              -> ""
QString ExceptionBoxText(std::string_view message);

// What the box says for a failure that has no words of the program's own.
inline constexpr const char* kOutOfMemoryText = "メモリが足りません。";
inline constexpr const char* kUnknownFailureText = "原因のわからない失敗が起きました。";

// Shows the modal box: caption the application's display name, the stop
// icon, one OK button.  Returns when the user closes it.
void ShowException(QWidget* parent, const std::exception& failure);

// Runs work; a failure it throws is shown in the exception box and the event
// loop goes on.  Returns false when work failed.
template <typename Work>
bool ReportFailures(QWidget* parent, Work&& work) {
  try {
    std::forward<Work>(work)();
    return true;
  } catch (const std::bad_alloc&) {
    // Its own words are the library's, in English.
    ShowException(parent, std::runtime_error(kOutOfMemoryText));
  } catch (const std::exception& failure) {
    ShowException(parent, failure);
  } catch (...) {
    ShowException(parent, std::runtime_error(kUnknownFailureText));
  }
  return false;
}

}  // namespace zumivo
