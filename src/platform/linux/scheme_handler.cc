#include "platform/linux/scheme_handler.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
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

bool IsExecutable(const fs::path& file) {
  std::error_code error;
  return fs::is_regular_file(file, error) && access(file.c_str(), X_OK) == 0;
}

// Whether program is an executable file: as written when it holds a "/",
// else in one of the program folders, as PATH is searched.
bool Found(const XdgPlaces& places, const std::string& program) {
  if (program.empty()) return false;
  if (program.find('/') != std::string::npos) return IsExecutable(program);
  for (const std::string& dir : places.program_dirs) {
    if (IsExecutable(fs::path(dir) / program)) return true;
  }
  return false;
}

// The program that an Exec value starts: its first word, which may be
// written in double quotes with "\" before a quote or backslash of its own.
// Empty when a quote is not closed.
std::string ExecProgram(std::string_view exec) {
  if (exec.empty() || exec[0] != '"') return std::string(exec.substr(0, exec.find_first_of(" \t")));
  std::string program;
  for (size_t i = 1; i < exec.size(); ++i) {
    if (exec[i] == '"') return program;
    if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
    program += exec[i];
  }
  return std::string();
}

// Whether the desktop file describes an application that can run: not
// hidden, its TryExec and its Exec's program found.
bool Runnable(const XdgPlaces& places, const fs::path& file) {
  constexpr std::string_view kGroup = "[Desktop Entry]";
  if (KeyValue(file, kGroup, "Hidden") == "true") return false;
  const std::string try_exec = KeyValue(file, kGroup, "TryExec");
  if (!try_exec.empty() && !Found(places, try_exec)) return false;
  return Found(places, ExecProgram(KeyValue(file, kGroup, "Exec")));
}

// The desktop file that stands for id: the first found as id, or with its
// first "-" read as "/", in a data folder's applications/.
std::optional<fs::path> FileFor(const XdgPlaces& places, const std::string& id) {
  std::string nested = id;
  if (const size_t dash = nested.find('-'); dash != std::string::npos) nested[dash] = '/';
  for (const std::string& dir : places.data_dirs) {
    const fs::path applications = fs::path(dir) / "applications";
    for (const fs::path& file : {applications / id, applications / nested}) {
      if (Readable(file)) return file;
    }
  }
  return std::nullopt;
}

bool Usable(const XdgPlaces& places, const std::string& id) {
  const std::optional<fs::path> file = FileFor(places, id);
  return file && Runnable(places, *file);
}

// The highest InitialPreference among the runnable desktop files below
// folder that list type and are not removed, kept in best when above it.
void Scan(const XdgPlaces& places, const fs::path& folder, const std::string& type,
          const std::set<std::string>& removed, long& preference, std::string& best) {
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
    // Its id is its path below applications/, "/" read as "-"; a file of that
    // id found earlier (a user's own, say) stands for it instead.
    std::string id = file.lexically_relative(folder).generic_string();
    for (char& c : id) c = c == '/' ? '-' : c;
    const std::optional<fs::path> first = FileFor(places, id);
    std::error_code same_error;
    if (first && !fs::equivalent(*first, file, same_error)) continue;
    if (removed.contains(id) || !Runnable(places, file)) continue;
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

XdgPlaces HandlerPlacesFromEnvironment() {
  XdgPlaces places = XdgPlacesFromEnvironment();
  const char* set = std::getenv("PATH");
  std::string path = set != nullptr ? set : "";
  if (set == nullptr) {
    // As the exec functions search without one.
    path.resize(confstr(_CS_PATH, nullptr, 0));
    if (!path.empty()) confstr(_CS_PATH, path.data(), path.size());
    path = path.c_str();
  }
  places.program_dirs = Split(path, ':');
  return places;
}

std::optional<std::string> SchemeHandlerIn(const XdgPlaces& places, const std::string& scheme) {
  const std::string type = "x-scheme-handler/" + scheme;
  std::vector<fs::path> lists_in;
  for (const std::string& d : places.config_dirs) lists_in.emplace_back(d);
  for (const std::string& d : places.data_dirs) lists_in.push_back(fs::path(d) / "applications");
  // The removals of the lists read so far, which apply to what comes later.
  std::set<std::string> removed;
  for (const fs::path& dir : lists_in) {
    std::vector<std::string> names;
    for (const std::string& desktop : places.desktops) names.push_back(desktop + "-mimeapps.list");
    names.push_back("mimeapps.list");
    for (const std::string& name : names) {
      for (const std::string& id :
           Split(KeyValue(dir / name, "[Default Applications]", type), ';')) {
        if (!removed.contains(id) && Usable(places, id)) return id;
      }
    }
    for (std::string& id :
         Split(KeyValue(dir / "mimeapps.list", "[Removed Associations]", type), ';')) {
      removed.insert(std::move(id));
    }
  }
  for (const std::string& d : places.data_dirs) {
    for (const char* cache : {"defaults.list", "mimeinfo.cache"}) {
      for (const std::string& id :
           Split(KeyValue(fs::path(d) / "applications" / cache, "", type), ';')) {
        if (!removed.contains(id) && Usable(places, id)) return id;
      }
    }
  }
  long preference = -1;
  std::string best;
  for (const std::string& d : places.data_dirs) {
    Scan(places, fs::path(d) / "applications", type, removed, preference, best);
  }
  if (best.empty()) return std::nullopt;
  return best;
}

bool TakesPartInStartupNotification(const XdgPlaces& places, const std::string& id) {
  const std::optional<fs::path> file = FileFor(places, id);
  return file && KeyValue(*file, "[Desktop Entry]", "StartupNotify") == "true";
}

}  // namespace tarvelo
