#include "platform/linux/scheme_handler.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

#include "text/text.h"

namespace tarvelo {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Split(std::string_view list, char separator) {
  std::vector<std::string> out;
  for (size_t from = 0; from <= list.size();) {
    size_t to = list.find(separator, from);
    if (to == std::string_view::npos) to = list.size();
    if (to > from) out.emplace_back(list.substr(from, to - from));
    from = to + 1;
  }
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The value of key in a key file: the first "key=value" line, in the group
// named group (any group when group is empty). Empty when there is none.
std::string KeyValue(const fs::path& file, std::string_view group, std::string_view key) {
  std::ifstream in(file);
  std::string line;
  bool in_group = group.empty();
  while (std::getline(in, line)) {
    const std::string_view l = Trimmed(line);
    if (!l.empty() && l.front() == '[') {
      in_group = group.empty() || l == group;
      continue;
    }
    const size_t equals = l.find('=');
    if (in_group && equals != std::string_view::npos && Trimmed(l.substr(0, equals)) == key) {
      return std::string(Trimmed(l.substr(equals + 1)));
    }
  }
  return std::string();
}

bool Readable(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error) && std::ifstream(file).good();
}

// The first readable desktop file of id in the data folders.
std::optional<fs::path> DesktopFile(const XdgPlaces& places, const std::string& id) {
  std::string nested = id;
  if (const size_t dash = nested.find('-'); dash != std::string::npos) nested[dash] = '/';
  for (const std::string& dir : places.data_dirs) {
    const fs::path applications = fs::path(dir) / "applications";
    if (Readable(applications / id)) return applications / id;
    if (Readable(applications / nested)) return applications / nested;
  }
  return std::nullopt;
}

bool Installed(const XdgPlaces& places, const std::string& id) {
  return DesktopFile(places, id).has_value();
}

// The highest InitialPreference among the desktop files below folder that
// list type, kept in best when above it.
void Scan(const fs::path& folder, const std::string& type, long& preference, std::string& best) {
  std::error_code error;
  for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& file = it->path();
    if (file.extension() != ".desktop" || !it->is_regular_file(error)) continue;
    const std::vector<std::string> types =
        Split(KeyValue(file, "[Desktop Entry]", "MimeType"), ';');
    bool listed = false;
    for (const std::string& t : types) listed = listed || t == type;
    if (!listed) continue;
    const long p =
        std::strtol(KeyValue(file, "[Desktop Entry]", "InitialPreference").c_str(), nullptr, 10);
    if (p > preference) {
      preference = p;
      best = file.filename().string();
    }
  }
}

}  // namespace

XdgPlaces XdgPlacesFromEnvironment() {
  const auto get = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  const std::string home = get("HOME");
  const auto first = [](std::string value, std::string fallback) {
    return value.empty() ? fallback : value;
  };
  XdgPlaces places;
  places.home = home;
  places.config_dirs.push_back(first(get("XDG_CONFIG_HOME"), home + "/.config"));
  for (std::string& d : Split(first(get("XDG_CONFIG_DIRS"), "/etc/xdg"), ':')) {
    places.config_dirs.push_back(std::move(d));
  }
  places.data_dirs.push_back(first(get("XDG_DATA_HOME"), home + "/.local/share"));
  for (std::string& d : Split(first(get("XDG_DATA_DIRS"), "/usr/local/share:/usr/share"), ':')) {
    places.data_dirs.push_back(std::move(d));
  }
  for (const std::string& d : Split(get("XDG_CURRENT_DESKTOP"), ':')) {
    places.desktops.push_back(LowerAscii(d));
  }
  return places;
}

std::optional<std::string> SchemeHandlerIn(const XdgPlaces& places, const std::string& scheme) {
  const std::string type = "x-scheme-handler/" + scheme;
  std::vector<fs::path> lists_in;
  for (const std::string& d : places.config_dirs) lists_in.emplace_back(d);
  for (const std::string& d : places.data_dirs) lists_in.push_back(fs::path(d) / "applications");
  for (const fs::path& dir : lists_in) {
    std::vector<std::string> names;
    for (const std::string& desktop : places.desktops) names.push_back(desktop + "-mimeapps.list");
    names.push_back("mimeapps.list");
    for (const std::string& name : names) {
      for (const std::string& id :
           Split(KeyValue(dir / name, "[Default Applications]", type), ';')) {
        if (Installed(places, id)) return id;
      }
    }
  }
  for (const std::string& d : places.data_dirs) {
    for (const char* cache : {"defaults.list", "mimeinfo.cache"}) {
      const std::vector<std::string> ids =
          Split(KeyValue(fs::path(d) / "applications" / cache, "", type), ';');
      if (!ids.empty()) return ids.front();
    }
  }
  long preference = -1;
  std::string best;
  for (const std::string& d : places.data_dirs) {
    Scan(fs::path(d) / "applications", type, preference, best);
  }
  if (best.empty()) return std::nullopt;
  return best;
}

bool TakesPartInStartupNotification(const XdgPlaces& places, const std::string& id) {
  const std::optional<fs::path> file = DesktopFile(places, id);
  return file && KeyValue(*file, "[Desktop Entry]", "StartupNotify") == "true";
}

}  // namespace tarvelo
