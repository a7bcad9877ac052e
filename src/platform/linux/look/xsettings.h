// The settings that an XSETTINGS manager (a desktop's settings daemon)
// publishes in the _XSETTINGS_SETTINGS property of its selection's owner,
// read from the property's bytes. Pure: no X.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tarvelo {

struct XSettingColor {
  uint16_t red, green, blue, alpha;
  bool operator==(const XSettingColor&) const = default;
};

using XSettingValue = std::variant<int32_t, std::string, XSettingColor>;
using XSettingList = std::map<std::string, XSettingValue, std::less<>>;

// The settings in bytes, by name. The property comes from another program,
// so none at all unless it is well formed throughout: a byte order of LSBFirst
// or MSBFirst, as many records as it counts, each of a known type, its name
// and value within the bytes, its last change no later than the list's
// serial, and no name given twice. Bytes after the last record are left.
std::optional<XSettingList> ParseXSettings(std::string_view bytes);

// The value of a setting of that type; none when it is missing or of another.
std::optional<std::string> XSettingString(const XSettingList& list, std::string_view name);
std::optional<int32_t> XSettingInteger(const XSettingList& list, std::string_view name);

}  // namespace tarvelo
