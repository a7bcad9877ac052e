// Minimises the running launcher's window from the Windows side, as the
// taskbar or a Win+Down does (the window offers no minimise box of its own),
// and prints 1; with --ask, only prints whether it is minimised, 1 or 0.
// Status 1 when no launcher window is open.
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  const HWND window = FindWindowA("TarveloWindow", nullptr);
  if (window == nullptr) return 1;
  if (argc < 2 || std::strcmp(argv[1], "--ask") != 0) ShowWindow(window, SW_MINIMIZE);
  std::printf("%d\n", IsIconic(window) ? 1 : 0);
  return 0;
}
