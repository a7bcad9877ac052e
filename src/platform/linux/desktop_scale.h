// The desktop's scale as the X resources state it, read without X.
#pragma once

namespace tarvelo {

// The dots per inch that an Xft.dpi resource value asks for, rounded to a
// whole number: 96 when value is null, not a number, not above 96, or above
// 960 (no screen's scale; a window that large would not fit on any).
int DpiFromXftResource(const char* value);

}  // namespace tarvelo
