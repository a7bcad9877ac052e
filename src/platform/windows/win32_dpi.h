// The scales of the monitors and the dialog font at each, from the calls
// that Windows 10 and 8.1 added, looked up as the program runs so that it
// still starts where they are missing.
#pragma once

#include <windows.h>

namespace tarvelo {

// The primary monitor's own scale in dots per inch, as a program aware of
// each monitor's scale sees it (GetDpiForMonitor); the system's where
// Windows cannot tell (before 8.1). Never below 96.
int PrimaryMonitorDpi();

// The font of Windows' own dialogs and message boxes at dpi: the message
// font of SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS), Segoe UI 9
// pt on Windows 10 and 11. Null before Windows 10, whose call is missing,
// or when no font can be made; the caller owns the font.
HFONT CreateMessageFont(int dpi);

}  // namespace tarvelo
