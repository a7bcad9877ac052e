#include "platform/linux/desktop_scale.h"

#include <gtest/gtest.h>

namespace tarvelo {
namespace {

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

}  // namespace
}  // namespace tarvelo
