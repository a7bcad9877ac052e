#include "platform/linux/compose_cache.h"

#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvelo {
namespace {

bool IsFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder exists afterwards (made private when made here).
bool MakeFolder(const std::string& path) {
  return mkdir(path.c_str(), 0700) == 0 || (errno == EEXIST && IsFolder(path));
}

// Where the launcher keeps the cache; empty when there is nowhere to put it.
std::string CacheFolder() {
  // Relative paths in these are to be ignored.
  const char* xdg = getenv("XDG_CACHE_HOME");
  const char* home = getenv("HOME");
  std::string base;
  if (xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (home != nullptr && *home == '/') {
    base = std::string(home) + "/.cache";
  }
  if (base.empty() || !MakeFolder(base)) return {};
  const std::string folder = base + "/tarvelo";
  return MakeFolder(folder) ? folder : std::string();
}

}  // namespace

ComposeCacheOffer::ComposeCacheOffer() {
  // Xlib's own conditions for keeping a cache at all.
  if (geteuid() == 0 || getuid() != geteuid() || getgid() != getegid()) return;
  if (getenv("XCOMPOSECACHE") != nullptr) return;
  const char* home = getenv("HOME");
  if (home != nullptr && IsFolder(std::string(home) + "/.compose-cache")) return;
  const std::string folder = CacheFolder();
  if (folder.empty()) return;
  offered_ = setenv("XCOMPOSECACHE", folder.c_str(), 1) == 0;
}

ComposeCacheOffer::~ComposeCacheOffer() {
  if (offered_) unsetenv("XCOMPOSECACHE");
}

}  // namespace tarvelo
