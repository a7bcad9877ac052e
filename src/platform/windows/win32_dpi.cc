#include "platform/windows/win32_dpi.h"

#include <algorithm>

namespace tarvelo {
namespace {

// A function of a system library, or null where that version of Windows
// has none.
template <typename Function>
Function Lookup(HMODULE library, const char* name) {
  if (library == nullptr) return nullptr;
  // Through a pointer to a function of no arguments, which every function
  // pointer converts to and from.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

}  // namespace

int PrimaryMonitorDpi() {
  using GetDpiForMonitorCall = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI
  // From the system's folder only, never one beside the program.
  const auto get_dpi = Lookup<GetDpiForMonitorCall>(
      LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32), "GetDpiForMonitor");
  UINT x = 0, y = 0;
  if (get_dpi != nullptr && get_dpi(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY),
                                    kEffectiveDpi, &x, &y) == S_OK) {
    return std::max(96, static_cast<int>(y));
  }
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return std::max(96, dpi);
}

HFONT CreateMessageFont(int dpi) {
  using ForDpiCall = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
  const auto for_dpi =
      Lookup<ForDpiCall>(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi");
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (for_dpi == nullptr ||
      !for_dpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, static_cast<UINT>(dpi))) {
    return nullptr;
  }
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

}  // namespace tarvelo
