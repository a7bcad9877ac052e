/*
 * Turns the raw property bytes into a map from setting name to typed value, in one forward pass.
 * ParseXSettings moves a single FieldReader through the header and then the records, lending it to
 * ReadValue for the part whose layout depends on the type, so the reads must follow the order of
 * the bytes. The first read that fails discards the whole list. The two lookups work on the
 * finished map alone.
 */
#include "platform/linux/look/xsettings.h"

namespace tarvelo {
namespace {

// Reads the property's fields in its byte order; each read fails, taking
// nothing, where the bytes end first.
class FieldReader {
 public:
  explicit FieldReader(std::string_view bytes) : bytes_(bytes) {}
  void SetMostSignificantFirst(bool msb) { msb_ = msb; }

  bool Card8(uint8_t* value) {
    if (Left() < 1) return false;
    *value = static_cast<uint8_t>(bytes_[at_++]);
    return true;
  }
  bool Card16(uint16_t* value) {
    uint32_t v = 0;
    if (!Unsigned(2, &v)) return false;
    *value = static_cast<uint16_t>(v);
    return true;
  }
  bool Card32(uint32_t* value) { return Unsigned(4, value); }
  bool Skip(size_t n) {
    if (Left() < n) return false;
    at_ += n;
    return true;
  }
  // n bytes, then the padding that takes them to a multiple of four.
  bool PaddedBytes(size_t n, std::string_view* value) {
    if (Left() < n) return false;
    *value = bytes_.substr(at_, n);
    at_ += n;
    // The outer % 4 turns a padding of 4 into none: n = 5 skips 3 bytes, n = 8 skips 0.
    return Skip((4 - n % 4) % 4);
  }

 private:
  // Cannot wrap, as at_ moves only after a check against this. Comparing n with what is left also
  // avoids a sum at_ + n that a huge length could overflow.
  size_t Left() const { return bytes_.size() - at_; }
  bool Unsigned(size_t n, uint32_t* value) {
    if (Left() < n) return false;
    uint32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
      // Picks the most significant byte first in either order: bytes 01 02 give 0x0102 with msb_
      // and 0x0201 without.
      const auto byte = static_cast<uint8_t>(bytes_[at_ + (msb_ ? i : n - 1 - i)]);
      v = (v << 8) | byte;
    }
    at_ += n;
    *value = v;
    return true;
  }

  std::string_view bytes_;
  size_t at_ = 0;
  bool msb_ = false;
};

// X's byte orders, as the list's first byte gives them.
constexpr uint8_t kLsbFirst = 0, kMsbFirst = 1;
enum SettingType : uint8_t { kInteger = 0, kString = 1, kColor = 2 };

bool ReadValue(FieldReader& in, uint8_t type, XSettingValue* value) {
  switch (type) {
    case kInteger: {
      uint32_t v = 0;
      if (!in.Card32(&v)) return false;
      *value = static_cast<int32_t>(v);
      return true;
    }
    case kString: {
      uint32_t length = 0;
      std::string_view text;
      if (!in.Card32(&length) || !in.PaddedBytes(length, &text)) return false;
      *value = std::string(text);
      return true;
    }
    case kColor: {
      XSettingColor c{};
      if (!in.Card16(&c.red) || !in.Card16(&c.green) || !in.Card16(&c.blue) ||
          !in.Card16(&c.alpha)) {
        return false;
      }
      *value = c;
      return true;
    }
    // Without a known type the value's length is unknown too, so the next record could not be
    // located.
    default:
      return false;
  }
}

}  // namespace

std::optional<XSettingList> ParseXSettings(std::string_view bytes) {
  FieldReader in(bytes);
  uint8_t order = 0;
  if (!in.Card8(&order) || (order != kLsbFirst && order != kMsbFirst)) return std::nullopt;
  // Has to precede the first read of more than one byte; the order byte itself reads the same
  // either way.
  in.SetMostSignificantFirst(order == kMsbFirst);
  uint32_t serial = 0, count = 0;
  if (!in.Skip(3) || !in.Card32(&serial) || !in.Card32(&count)) return std::nullopt;
  XSettingList list;
  // Each record takes bytes, so a count beyond them ends at the first
  // record missing.
  for (uint32_t i = 0; i < count; ++i) {
    uint8_t type = 0;
    uint16_t name_length = 0;
    std::string_view name;
    uint32_t changed = 0;
    XSettingValue value;
    if (!in.Card8(&type) || !in.Skip(1) || !in.Card16(&name_length) ||
        !in.PaddedBytes(name_length, &name) || !in.Card32(&changed) ||
        !ReadValue(in, type, &value)) {
      return std::nullopt;
    }
    // emplace keeps the earlier entry and returns false for a repeated name.
    if (changed > serial || !list.emplace(name, std::move(value)).second) return std::nullopt;
  }
  return list;
}

std::optional<std::string> XSettingString(const XSettingList& list, std::string_view name) {
  const auto found = list.find(name);
  if (found == list.end() || !std::holds_alternative<std::string>(found->second)) {
    return std::nullopt;
  }
  return std::get<std::string>(found->second);
}

std::optional<int32_t> XSettingInteger(const XSettingList& list, std::string_view name) {
  const auto found = list.find(name);
  if (found == list.end() || !std::holds_alternative<int32_t>(found->second)) return std::nullopt;
  return std::get<int32_t>(found->second);
}

}  // namespace tarvelo
