// What ShellExecuteW is handed for each form of request.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace tarvelo {
namespace {

TEST(ShellArgumentTest, EachForm) {
  static const struct {
    const char* what;
    // In order: the form, the path or address, the anchor split off a local path, and the scheme
    // in lower case. A URI keeps its own "#c" in the address.
    OpenRequest request;
    std::string want;
  } cases[] = {
      {"a file by its plain path",
       {TargetForm::kLocalPath, "C:/t/x%20y.txt", "", ""},
       "C:\\t\\x%20y.txt"},
      {"a folder whose name holds %41",
       {TargetForm::kLocalPath, "C:/n%41dir", "", ""},
       "C:\\n%41dir"},
      {"the anchor stays behind",
       {TargetForm::kLocalPath, "C:/t/g.html", "#sec", ""},
       "C:\\t\\g.html"},
      {"a network path", {TargetForm::kLocalPath, "//srv/share/f", "", ""}, "\\\\srv\\share\\f"},
      {"a drive's root", {TargetForm::kLocalPath, "C:/", "", ""}, "C:\\"},
      {"a web address as it is",
       {TargetForm::kUri, "HTTPS://X.org/a%20b#c", "", "https"},
       "HTTPS://X.org/a%20b#c"},
      {"a quote in a handler's URI",
       {TargetForm::kUri, "mailto:me?subject=\"hi there\" now", "", "mailto"},
       "mailto:me?subject=%22hi there%22 now"},
      {"a quote in a web address",
       {TargetForm::kWebAddress, "http:x.org/?q=\"a\"", "", ""},
       "http:x.org/?q=%22a%22"},
      {"backslashes at the end",
       {TargetForm::kUri, "tarvelo-test:a\\b\\\\", "", "tarvelo-test"},
       "tarvelo-test:a\\b%5C%5C"},
      {"a file URI as written", {TargetForm::kUri, "file:C:/x.txt", "", "file"}, "file:C:/x.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the string is built here, so no row opens anything.
    EXPECT_EQ(OpenerArgument(c.request), c.want);
  }
}

}  // namespace
}  // namespace tarvelo
