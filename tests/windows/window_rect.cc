// Prints the running launcher's outer window rectangle as "x y width height"
// in the system's pixels; status 1 when no launcher window is open.
#include <windows.h>

#include <cstdio>

int main() {
  // As aware of the scale as the launcher, so that the system reports real
  // pixels and not ones mapped to 96 dpi.
  SetProcessDPIAware();
  const HWND window = FindWindowA("TarveloWindow", nullptr);
  RECT r;
  if (window == nullptr || !GetWindowRect(window, &r)) return 1;
  std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
  return 0;
}
