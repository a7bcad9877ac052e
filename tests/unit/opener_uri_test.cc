// What xdg-open is given for each form of request.
#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"

namespace tarvelo {
namespace {

TEST(OpenerArgumentTest, EachForm) {
  static const struct {
    const char* what;
    // Members stand in the order form, target, anchor, scheme. For a local path the target is the
    // bare path, and the anchor is kept apart because the two are written differently: the path is
    // percent-encoded byte by byte, the anchor is appended untouched. So
    // "/home/me/C#/tarvelo/g.html" with "#top" turns the folder's "#" into %23 and leaves the
    // anchor's alone. A character of two UTF-8 bytes gives two escapes, as ä gives %C3%A4, while
    // "/" and the unreserved characters stay.
    OpenRequest request;
    // A web address gets its slashes only when the text after "http:" begins with a host: an
    // optional user before a single "@", then a name or a closed "[...]" literal, then an optional
    // numeric port. "http:localhost:8080/status" qualifies, but "http:nohandler:x/a" does not,
    // because x is no port number. In "http:a/b@c" the host ends at the "/", so the "@" belongs to
    // the path. Text without a host is passed on unchanged.
    std::string want;
  } cases[] = {
      {"scheme lower-cased",
       {TargetForm::kUri, "HTTPS://Example.COM/A", "", "https"},
       "https://Example.COM/A"},
      {"mixed-case scheme", {TargetForm::kUri, "HtTp://x/Y", "", "http"}, "http://x/Y"},
      {"file URI gets its empty authority", {TargetForm::kUri, "file:/x", "", "file"}, "file:///x"},
      {"file URI in capitals", {TargetForm::kUri, "FILE:/x", "", "file"}, "file:///x"},
      {"file URI with a host unchanged",
       {TargetForm::kUri, "file://host/x", "", "file"},
       "file://host/x"},
      {"file URI with an empty authority unchanged",
       {TargetForm::kUri, "file:///x", "", "file"},
       "file:///x"},
      {"only the scheme's letters change",
       {TargetForm::kUri, "File:/A B#C", "", "file"},
       "file:///A B#C"},
      {"local path encoded",
       {TargetForm::kLocalPath, "/d/my notes ä.txt", "", ""},
       "file:///d/my%20notes%20%C3%A4.txt"},
      {"unreserved characters stay",
       {TargetForm::kLocalPath, "/a-b_c.d~e/F9", "", ""},
       "file:///a-b_c.d~e/F9"},
      {"anchor on a local path not encoded",
       {TargetForm::kLocalPath, "/d/g.html", "#part", ""},
       "file:///d/g.html#part"},
      {"anchor with a space and a second #",
       {TargetForm::kLocalPath, "/d/g.html", "#a b#c", ""},
       "file:///d/g.html#a b#c"},
      {"# in the folder part",
       {TargetForm::kLocalPath, "/home/me/C#/tarvelo/readme.txt", "", ""},
       "file:///home/me/C%23/tarvelo/readme.txt"},
      {"# in the folder part and an anchor",
       {TargetForm::kLocalPath, "/home/me/C#/tarvelo/g.html", "#top", ""},
       "file:///home/me/C%23/tarvelo/g.html#top"},
      {"percent and shell characters encoded",
       {TargetForm::kLocalPath, "/a%b;c$(d)`e'", "", ""},
       "file:///a%25b%3Bc%24%28d%29%60e%27"},
      {"the root", {TargetForm::kLocalPath, "/", "", ""}, "file:///"},
      {"web address gets its slashes",
       {TargetForm::kWebAddress, "http:www.example.com/a b#c", "", ""},
       "http://www.example.com/a b#c"},
      {"web address keeps its letter case",
       {TargetForm::kWebAddress, "http:WWW.X/A", "", ""},
       "http://WWW.X/A"},
      {"web address with a port",
       {TargetForm::kWebAddress, "http:localhost:8080/status", "", ""},
       "http://localhost:8080/status"},
      {"http URI without slashes gets them",
       {TargetForm::kUri, "HTTP:localhost:8080/status", "", "http"},
       "http://localhost:8080/status"},
      {"https URI without slashes gets them",
       {TargetForm::kUri, "https:x.org/a", "", "https"},
       "https://x.org/a"},
      {"another scheme as written but its case",
       {TargetForm::kUri, "MailTo:Me@X.org?subject=a b", "", "mailto"},
       "mailto:Me@X.org?subject=a b"},
      {"another scheme gets no slashes",
       {TargetForm::kUri, "spotify:search:a", "", "spotify"},
       "spotify:search:a"},
      {"a scheme that merely begins with http",
       {TargetForm::kUri, "https2:x", "", "https2"},
       "https2:x"},
      {"a host alone", {TargetForm::kWebAddress, "http:first", "", ""}, "http://first"},
      {"a host and a query", {TargetForm::kWebAddress, "http:g?q=a", "", ""}, "http://g?q=a"},
      {"a host beyond ASCII",
       {TargetForm::kWebAddress,
        "http:b\xC3\xBC"
        "cher.example/a",
        "", ""},
       "http://b\xC3\xBC"
       "cher.example/a"},
      {"an IPv6 literal and a port",
       {TargetForm::kWebAddress, "http:[::1]:8080/status", "", ""},
       "http://[::1]:8080/status"},
      {"an IPv6 literal and a port alone",
       {TargetForm::kWebAddress, "http:[::1]:8080", "", ""},
       "http://[::1]:8080"},
      {"an IPv6 literal with a zone",
       {TargetForm::kWebAddress, "http:[fe80::1%25eth0]/x", "", ""},
       "http://[fe80::1%25eth0]/x"},
      {"a user", {TargetForm::kWebAddress, "http:me@example.org", "", ""}, "http://me@example.org"},
      {"a user and a port",
       {TargetForm::kUri, "HTTPS:me@host:22", "", "https"},
       "https://me@host:22"},
      {"a user and a password",
       {TargetForm::kWebAddress, "http:me:pw@host/x", "", ""},
       "http://me:pw@host/x"},
      {"a user before an IPv6 literal",
       {TargetForm::kWebAddress, "http:me@[::1]:8080", "", ""},
       "http://me@[::1]:8080"},
      {"an @ in the path", {TargetForm::kWebAddress, "http:a/b@c", "", ""}, "http://a/b@c"},
      {"no host: an unclosed literal", {TargetForm::kWebAddress, "http:[::1", "", ""}, "http:[::1"},
      {"no host: nothing after the user",
       {TargetForm::kWebAddress, "http:me@", "", ""},
       "http:me@"},
      {"no host: two users", {TargetForm::kWebAddress, "http:a@b@c", "", ""}, "http:a@b@c"},
      {"no host: a drive", {TargetForm::kWebAddress, "http:C:\\x", "", ""}, "http:C:\\x"},
      {"no host: a port that is no number",
       {TargetForm::kWebAddress, "http:nohandler:x/a", "", ""},
       "http:nohandler:x/a"},
      {"no host: a space after the name",
       {TargetForm::kWebAddress, "http:a b", "", ""},
       "http:a b"},
      {"no host: a shell character", {TargetForm::kWebAddress, "http:a;b", "", ""}, "http:a;b"},
      {"no host: a path at once", {TargetForm::kWebAddress, "http:/x", "", ""}, "http:/x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(OpenerArgument(c.request), c.want);
  }
}

}  // namespace
}  // namespace tarvelo
