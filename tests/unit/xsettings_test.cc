/*
 * Checks the parser of the settings list that X desktops publish as one block of bytes. Property
 * builds such blocks through chained calls: the constructor writes the header, and each later call
 * appends to it. ParseXSettings then gives either the whole list or none, and the typed lookups
 * read single settings from it. The tests cover both byte orders, padding, lists cut short, and
 * malformed and borderline lists.
 */
#include "platform/linux/look/xsettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tarvelo {
namespace {

using namespace std::string_literals;

// Writes an _XSETTINGS_SETTINGS property as a settings manager does, in
// either byte order; count and serials as given, so that a test can make
// them wrong.
class Property {
 public:
  // The header takes 12 bytes: the byte order, three unused bytes, the serial and the count.
  // Nothing compares count with the records appended later, so a well-formed list needs the caller
  // to pass the right number.
  Property(bool msb, uint32_t serial, uint32_t count) : msb_(msb) {
    bytes_ += static_cast<char>(msb ? 1 : 0);
    bytes_ += "\0\0\0"s;
    Card32(serial);
    Card32(count);
  }
  Property& Integer(const std::string& name, int32_t value, uint32_t changed = 0) {
    Head(0, name, changed);
    // The cast keeps the bits of a negative value: -1 is written as four FF bytes.
    Card32(static_cast<uint32_t>(value));
    return *this;
  }
  Property& String(const std::string& name, const std::string& value, uint32_t changed = 0) {
    Head(1, name, changed);
    // The length written is that of the value alone; the padding after it is not counted.
    Card32(static_cast<uint32_t>(value.size()));
    Padded(value);
    return *this;
  }
  Property& Color(const std::string& name, XSettingColor c, uint32_t changed = 0) {
    Head(2, name, changed);
    // Four values of 2 bytes make 8, so a color needs no padding.
    for (uint16_t v : {c.red, c.green, c.blue, c.alpha}) Card(v, 2);
    return *this;
  }
  // A record's type, name and serial, with no value after them.
  Property& Head(uint8_t type, const std::string& name, uint32_t changed = 0) {
    bytes_ += static_cast<char>(type);
    bytes_ += '\0';
    Card(static_cast<uint32_t>(name.size()), 2);
    Padded(name);
    Card32(changed);
    return *this;
  }
  Property& Card32(uint32_t v) {
    Card(v, 4);
    return *this;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  void Card(uint32_t v, int n) {
    for (int i = 0; i < n; ++i) {
      // For 0x1234 in 2 bytes the shifts are 8 then 0 with msb_, giving 12 34, and 0 then 8
      // without, giving 34 12.
      const int shift = 8 * (msb_ ? n - 1 - i : i);
      bytes_ += static_cast<char>((v >> shift) & 0xff);
    }
  }
  void Padded(const std::string& s) {
    bytes_ += s;
    // The outer remainder turns 4 into 0 for a size that is already a multiple of four: 13 bytes
    // get 3 zeros, 8 get none.
    bytes_.append((4 - s.size() % 4) % 4, '\0');
  }

  bool msb_;
  std::string bytes_;
};

TEST(ParseXSettingsTest, EachTypeInEitherByteOrder) {
  for (const bool msb : {false, true}) {
    SCOPED_TRACE(msb ? "MSBFirst" : "LSBFirst");
    // The chain returns a reference to a temporary; p copies it before the temporary goes at the
    // end of the statement.
    const Property p = Property(msb, 7, 5)
                           .String("Net/ThemeName", "Adwaita-dark", 3)
                           .String("Gtk/FontName", "Noto Sans,  10", 7)
                           .Integer("Xft/DPI", 147456)
                           .Integer("Gtk/CursorBlinkTime", -1)
                           .Color("Gtk/Accent", {0x1234, 0xabcd, 0, 0xffff});
    const auto list = ParseXSettings(p.bytes());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 5u);
    EXPECT_EQ(XSettingString(*list, "Net/ThemeName"), "Adwaita-dark");
    EXPECT_EQ(XSettingString(*list, "Gtk/FontName"), "Noto Sans,  10");
    EXPECT_EQ(XSettingInteger(*list, "Xft/DPI"), 147456);
    EXPECT_EQ(XSettingInteger(*list, "Gtk/CursorBlinkTime"), -1);
    EXPECT_EQ(std::get<XSettingColor>(list->at("Gtk/Accent")),
              (XSettingColor{0x1234, 0xabcd, 0, 0xffff}));
    // A setting of another type is not the one asked for.
    EXPECT_EQ(XSettingString(*list, "Xft/DPI"), std::nullopt);
    EXPECT_EQ(XSettingInteger(*list, "Net/ThemeName"), std::nullopt);
    EXPECT_EQ(XSettingString(*list, "Gtk/Missing"), std::nullopt);
  }
}

TEST(ParseXSettingsTest, NamesAndValuesOfEveryLengthAgainstThePadding) {
  for (size_t n = 0; n < 9; ++n) {
    SCOPED_TRACE(n);
    // The name has n + 2 bytes and the value n, so the two need different padding in each round.
    // The integer after them is found only if both paddings were skipped exactly.
    const std::string name = "N/" + std::string(n, 'a');
    const std::string value(n, 'v');
    const Property p = Property(false, 0, 2).String(name, value).Integer("Xft/DPI", 1);
    const auto list = ParseXSettings(p.bytes());
    ASSERT_TRUE(list);
    EXPECT_EQ(XSettingString(*list, name), value);
    EXPECT_EQ(XSettingInteger(*list, "Xft/DPI"), 1);
  }
}

TEST(ParseXSettingsTest, EveryCutOfAWellFormedListIsNoList) {
  // The color comes last because its value ends without padding: even a cut of one byte takes part
  // of a value, and the count of 3 can no longer be met.
  const std::string whole = Property(true, 2, 3)
                                .String("Net/ThemeName", "Breeze")
                                .Integer("Xft/DPI", 98304)
                                .Color("Gtk/Color", {1, 2, 3, 4})
                                .bytes();
  ASSERT_TRUE(ParseXSettings(whole));
  for (size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(ParseXSettings(whole.substr(0, size)), std::nullopt);
  }
}

TEST(ParseXSettingsTest, MalformedListsAreNone) {
  static const struct {
    const char* name;
    // One bad record spoils the whole list, even after good ones. A length of 2^32 - 1 tests the
    // arithmetic too: rounded up to a multiple of four in 32 bits it would wrap to 0 and seem to
    // fit.
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"byte order neither LSBFirst nor MSBFirst", "B\0\0\0\0\0\0\0\0\0\0\0"s},
      {"byte order 2", "\2\0\0\0\0\0\0\0\0\0\0\0"s},
      {"more settings counted than given",
       Property(false, 0, 2).String("Net/ThemeName", "Adwaita").bytes()},
      {"a count of 2^32 - 1", Property(false, 0, 0xffffffff).Integer("Xft/DPI", 1).bytes()},
      {"a name without a value", Property(false, 0, 1).Head(1, "Net/ThemeName").bytes()},
      {"an integer without a value", Property(false, 0, 1).Head(0, "Xft/DPI").bytes()},
      {"a string longer than the property",
       Property(false, 0, 1).Head(1, "Net/ThemeName").Card32(64).bytes() + "Adwaita\0"s},
      {"a string of 2^32 - 1 bytes",
       Property(false, 0, 1).Head(1, "Net/ThemeName").Card32(0xffffffff).bytes() + "abcd"},
      {"a name longer than the property", "\0\0\0\0\0\0\0\0\1\0\0\0\1\0\xff\xff"s + "Net/"},
      {"a setting of an unknown type",
       Property(false, 0, 1).Head(3, "Gtk/Future").Card32(0).Card32(0).bytes()},
      {"a setting changed after the list's serial",
       Property(false, 4, 1).String("Net/ThemeName", "Adwaita", 5).bytes()},
      {"the same name twice",
       Property(false, 0, 2).String("Net/ThemeName", "A").String("Net/ThemeName", "B").bytes()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ParseXSettings(c.bytes), std::nullopt);
  }
}

TEST(ParseXSettingsTest, WellFormedEdges) {
  static const struct {
    const char* name;
    std::string bytes;
    // The count, not the end of the bytes, decides where the list stops, so the junk row still has
    // 1 setting. A count of 0 gives an empty list, which is not the same as none.
    size_t settings;
  } cases[] = {
      {"no settings", Property(false, 0, 0).bytes(), 0},
      {"changed at the list's serial", Property(true, 5, 1).Integer("Xft/DPI", 1, 5).bytes(), 1},
      {"bytes after the last record", Property(false, 0, 1).Integer("Xft/DPI", 1).bytes() + "junk",
       1},
      {"an empty string", Property(false, 0, 1).String("Gtk/FontName", "").bytes(), 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto list = ParseXSettings(c.bytes);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), c.settings);
  }
}

}  // namespace
}  // namespace tarvelo
