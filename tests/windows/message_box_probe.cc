// Finds the launcher's message box, a dialog (class "#32770") titled
// "Tarvelo", and answers as a user does: prints its text as UTF-8, then
// "icon" when it shows an icon, then presses OK. Waits up to the seconds
// given (default 10) for it to open; status 1 when none does, or when it
// has no OK button.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The ids that the system's message box gives its text and its icon.
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x0440;

std::string Utf8(const std::wstring& text) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  HWND box = nullptr;
  for (int waited = 0; box == nullptr && waited < seconds * 20; ++waited) {
    box = FindWindowW(L"#32770", L"Tarvelo");
    if (box == nullptr) Sleep(50);
  }
  if (box == nullptr) return 1;
  const HWND text = GetDlgItem(box, kTextId);
  std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
  shown.resize(
      static_cast<size_t>(GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
  std::fwrite(Utf8(shown).data(), 1, Utf8(shown).size(), stdout);
  std::fputc('\n', stdout);
  const HWND icon = GetDlgItem(box, kIconId);
  if (icon != nullptr && SendMessageW(icon, STM_GETICON, 0, 0) != 0) std::puts("icon");
  std::fflush(stdout);
  const HWND ok = GetDlgItem(box, IDOK);
  if (ok == nullptr) return 1;
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(ok));
  return 0;
}
