/*
 * Checks how two desktop settings become a DPI, one read as text and one as an integer. Both raise
 * low values to 96 and fall back to 96 above 960. They differ at zero and below: the text still
 * gives 96, the integer gives no answer.
 */
#include "platform/linux/desktop_scale.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

// Fractions round to the nearest whole, and text after the number is ignored.
TEST(DpiFromXftResourceTest, Cases) {
  static const struct {
    const char* value;  // null: no Xft.dpi at all
    int dpi;
  } cases[] = {
      {"192", 192}, {"144.0", 144}, {"120.6", 121}, {" 192\t", 192}, {"96", 96},  {"72", 96},
      {"96.4", 96}, {"0", 96},      {"-192", 96},   {nullptr, 96},   {"", 96},    {"high", 96},
      {"nan", 96},  {"inf", 96},    {"1e9", 96},    {"960", 960},    {"961", 96}, {"192dpi", 192},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value == nullptr ? "(none)" : c.value);
    EXPECT_EQ(DpiFromXftResource(c.value), c.dpi);
  }
}

// The value counts 1024ths: 147456 / 1024 is 144.
TEST(DpiFromXSettingTest, Cases) {
  static const struct {
    int32_t value;
    std::optional<int> dpi;
  } cases[] = {
      {98304, 96},        {147456, 144},     {196608, 192},
      {123904, 121},      {73728, 96},       {1, 96},
      {983040, 960},      {984064, 96},      {2147483647, 96},
      {-1, std::nullopt}, {0, std::nullopt}, {-98304, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DpiFromXSetting(c.value), c.dpi);
  }
}

}  // namespace
}  // namespace tarvelo
