// A legacy code page of the system's, read with its own conversion, for
// command files that were saved in one.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "encoding/file_text.h"

namespace tarvelo {

// GetCPInfo's lead bytes and MultiByteToWideChar's characters.
class Win32CodePage final : public CodePage {
 public:
  explicit Win32CodePage(uint32_t number) : number_(number) {}

  uint32_t Number() override { return number_; }
  std::array<bool, 256> LeadBytes() override;
  std::string ToUtf8(std::string_view bytes) override;

 private:
  uint32_t number_;
};

}  // namespace tarvelo
