// The desktop's scale as the X resources or the desktop's settings state
// it, read without X.
#pragma once

#include <cstdint>
#include <optional>

namespace tarvelo {

// The dots per inch that an Xft.dpi resource value asks for, rounded to a
// whole number: 96 when value is null, not a number, not above 96, or above
// 960 (no screen's scale; a window that large would not fit on any).
int DpiFromXftResource(const char* value);

// The dots per inch that an Xft/DPI setting (dots per inch × 1024) asks
// for, bounded as DpiFromXftResource bounds them; none when the setting
// says none (-1, "the default") or is not above 0.
std::optional<int> DpiFromXSetting(int32_t value);

}  // namespace tarvelo
