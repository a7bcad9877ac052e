/*
 * Brings paths into one "/"-separated form and asks the system what they name. Slashed settles the
 * separators, RootLength tells how much of the front is root, and Absolute walks the remaining
 * segments, resolving "." and "..". MakeAbsolute joins these steps, starting from the working
 * folder when the path has no root, and LocalEntry tries its results against Stat. Only the system
 * calls look outside the text; the resolving itself is done on the characters alone.
 */
#include "launch/path.h"

#include <string>
#include <string_view>
#include <vector>

namespace tarvelo {
namespace {

constexpr std::u16string_view kSlash = u"/";
constexpr std::u16string_view kBackslash = u"\\";
constexpr std::u16string_view kDot = u".";
constexpr std::u16string_view kDotDot = u"..";

// An absolute path being built: its root and the segments below it.
struct Absolute {
  Text root;
  std::vector<Text> segments;
  bool names_nothing = false;

  // Works through the "/"-separated segments of rest.
  void Walk(const Text& rest) {
    // With from equal to the length the segment is empty and skipped, so an empty rest or a
    // trailing "/" adds nothing.
    for (int32_t from = 0; from <= rest.Length() && !names_nothing;) {
      const size_t slash = rest.View().find(kSlash, static_cast<size_t>(from));
      const int32_t to =
          slash == std::u16string_view::npos ? rest.Length() : static_cast<int32_t>(slash);
      const Text segment = Slice(rest, from, to);
      from = to + 1;
      if (segment.Empty() || segment.View() == kDot) continue;
      if (segment.View() == kDotDot) {
        if (!segments.empty()) {
          segments.pop_back();
        } else if (root.Length() == 3) {
          names_nothing = true;  // above a drive root
        }                        // above "/" or "//" stays there, as the system itself has it
        continue;
      }
      segments.push_back(segment);
    }
  }

  Text Joined() const {
    std::u16string out(root.View());
    for (size_t i = 0; i < segments.size(); ++i) {
      // A root brings its own trailing "/", so none goes before the first segment: "/" with a and
      // b gives "/a/b".
      if (i > 0) out += u'/';
      out += segments[i].View();
    }
    return Text(out);
  }
};

Absolute Split(const Text& p) {
  const int32_t root = RootLength(p);
  Absolute out{Slice(p, 0, root), {}, false};
  out.Walk(Slice(p, root, p.Length()));
  return out;
}

}  // namespace

Text Slashed(const Text& path, Backslash backslash) {
  const Text p = backslash == Backslash::kSeparator ? Replace(path, kBackslash, kSlash) : path;
  // A drive without a slash is read from its root, not from a current folder on that drive: "C:"
  // becomes "C:/" and "C:a" becomes "C:/a".
  if (p.Length() >= 2 && p[1] == ':' && (p.Length() == 2 || p[2] != '/')) {
    return Slice(p, 0, 2) + kSlash + Slice(p, 2, p.Length());
  }
  return p;
}

int32_t RootLength(const Text& p) {
  // Tested before the single "/", which would otherwise match and leave the second slash to be
  // dropped as an empty segment.
  if (p.Length() >= 2 && p[0] == '/' && p[1] == '/') return 2;
  if (p.Length() >= 1 && p[0] == '/') return 1;
  if (p.Length() >= 3 && p[1] == ':' && p[2] == '/') return 3;
  return 0;
}

std::optional<Text> MakeAbsolute(System& system, const Text& path, Backslash backslash) {
  const Text p = path == kDot ? Text() : Slashed(path, backslash);
  Absolute abs;
  if (RootLength(p) > 0) {
    abs = Split(p);
  } else {
    // The system's own spelling: its "\" separates only where it does for the system.
    const Text cwd = FromNarrow(system.CurrentDirectory());
    abs = Split(system.Style() == PathStyle::kWindows ? Replace(cwd, kBackslash, kSlash) : cwd);
    // Walks on from the working folder's segments, so ".." can climb out of them: "../b" from
    // "/home/a" gives "/home/b".
    abs.Walk(p);
  }
  if (abs.names_nothing) return std::nullopt;
  return abs.Joined();
}

EntryKind PathKind(System& system, const Text& path, Backslash backslash) {
  return system.Stat(ToNarrow(Slashed(path, backslash)));
}

std::optional<Text> LocalEntry(System& system, const Text& path) {
  // An absolute form is the system's spelling already: it is asked as it is.
  const auto names = [&system](const Text& abs) {
    return system.Stat(ToNarrow(abs)) != EntryKind::kNone;
  };
  // Under the POSIX style a "\" may be part of a name, so that reading goes first and wins when
  // both exist.
  std::optional<Text> as_written;
  if (system.Style() == PathStyle::kPosix) {
    as_written = MakeAbsolute(system, path, Backslash::kCharacter);
    if (as_written && names(*as_written)) return as_written;
  }
  // Asked again only where a "\" of the path reads otherwise.
  std::optional<Text> slashed = MakeAbsolute(system, path);
  if (!slashed || (as_written && *as_written == *slashed) || !names(*slashed)) return std::nullopt;
  return slashed;
}

Text ProgramFolder(const Text& exe_path, PathStyle style) {
  const Text p = style == PathStyle::kWindows ? Replace(exe_path, kBackslash, kSlash) : exe_path;
  int32_t cut = -1;
  for (int32_t i = Find(p, kSlash, 0); i >= 0; i = Find(p, kSlash, i + 1)) cut = i;
  const int32_t root = RootLength(p);
  // A cut inside the root would lose its slash: "/tool" has cut 0 and root 1, which gives "/".
  // Without any slash both -1 and 0 lead to an empty text.
  return Slice(p, 0, cut < root ? root : cut);
}

bool WrittenAsLocalPath(const Text& path) {
  // Slashed comes first so that "\a" and "C:" count as rooted too; any leading "." is enough, as
  // in ".notes".
  return RootLength(Slashed(path)) > 0 || (!path.Empty() && path[0] == '.');
}

}  // namespace tarvelo
