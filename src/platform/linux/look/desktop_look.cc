#include "platform/linux/look/desktop_look.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "platform/linux/look/kde_globals.h"
#include "platform/linux/look/theme_css.h"

namespace tarvelo {
namespace {

// Where GTK keeps the themes it was installed with.
constexpr const char* kGtkThemes = "/usr/share/themes";

// A file opened for reading, closed with this.
class OpenFile {
 public:
  // Opened below the folder dir (AT_FDCWD: path as it is), without
  // waiting; not open unless it is a regular file.
  OpenFile(int dir, const std::string& path) {
    fd_ = openat(dir, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  bool open() const { return fd_ >= 0; }

  // Hands each piece read to take until it answers true or the file ends.
  template <typename Take>
  void ReadUntil(Take take) {
    // Small pieces: each page of the buffer that a start touches costs more
    // than the reads that a larger one would save.
    char piece[1 << 14];
    for (;;) {
      const ssize_t n = read(fd_, piece, sizeof piece);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0 || take(std::string_view(piece, static_cast<size_t>(n)))) return;
    }
  }

 private:
  int fd_ = -1;
};

bool IsFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

// The folders that may hold the theme's stylesheets, in GTK's order.
std::vector<std::string> ThemeFolders(const XdgPlaces& places, std::string_view theme) {
  std::vector<std::string> bases;
  for (size_t i = 0; i < places.data_dirs.size(); ++i) {
    bases.push_back(places.data_dirs[i] + "/themes");
    if (i == 0 && !places.home.empty()) bases.push_back(places.home + "/.themes");
  }
  if (std::find(bases.begin(), bases.end(), kGtkThemes) == bases.end()) {
    bases.push_back(kGtkThemes);
  }
  for (std::string& base : bases) (base += '/') += theme;
  return bases;
}

// The colours of the theme's first stylesheet; none when it has none, or
// there is no stylesheet.
std::optional<DialogColors> StylesheetColors(const XdgPlaces& places, std::string_view theme) {
  static constexpr const char* kVersions[] = {"gtk-3.24", "gtk-3.22", "gtk-3.20", "gtk-3.18",
                                              "gtk-3.16", "gtk-3.14", "gtk-3.0"};
  for (const std::string& folder : ThemeFolders(places, theme)) {
    // The theme's folder first: most of them do not hold it.
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) continue;
    for (const char* version : kVersions) {
      OpenFile file(dir, std::string(version) + "/gtk.css");
      if (!file.open()) continue;
      close(dir);
      ThemeCssColors scan;
      file.ReadUntil([&](std::string_view piece) { return scan.Feed(piece); });
      return scan.Colors();
    }
    close(dir);
  }
  return std::nullopt;
}

KdeGlobals ReadKdeGlobals(const XdgPlaces& places) {
  KdeGlobals globals;
  for (const std::string& dir : places.config_dirs) {
    OpenFile file(AT_FDCWD, dir + "/kdeglobals");
    if (!file.open()) continue;
    std::string text;
    file.ReadUntil([&](std::string_view piece) {
      text += piece;
      return false;
    });
    globals.Read(text);
  }
  return globals;
}

}  // namespace

DesktopLook ReadDesktopLook(const XdgPlaces& places, std::string_view theme,
                            std::string_view font_name) {
  DesktopLook look;
  if (std::find(places.desktops.begin(), places.desktops.end(), "kde") != places.desktops.end()) {
    const KdeGlobals globals = ReadKdeGlobals(places);
    look.colors = globals.Colors();
    look.font = globals.Font();
  }
  if (!look.colors && IsFolderName(theme)) {
    std::optional<DialogColors> from_file;
    if (!BuiltInThemeColors(theme)) from_file = StylesheetColors(places, theme);
    look.colors = ThemeColors(theme, from_file);
  }
  if (!look.font) look.font = ParsePangoFontName(font_name);
  return look;
}

}  // namespace tarvelo
