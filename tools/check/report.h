// The lines that tarvelo-check prints.
#pragma once

#include <cstdint>
#include <string>

#include "check.h"

namespace tarvelo::check {

// "FILE:LINE: message", the location in bold when colour is on.
std::string FindingLine(const std::string& file, int32_t line, const std::string& message,
                        bool colour);

// "FILE: 2 records loaded, 1 line passed over, 0 records pruned".
std::string SummaryLine(const std::string& file, const CheckResult& result);

}  // namespace tarvelo::check
