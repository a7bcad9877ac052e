// A folder for Xlib's cache of the compose table, for a user who has none.
//
// Each time an input method opens, Xlib reads the locale's compose table
// (half a megabyte of text for a UTF-8 locale) and builds a tree of it on the
// heap, unless it has a folder to keep that tree in: XCOMPOSECACHE, or
// ~/.compose-cache when it exists. With one it maps the tree it kept last
// time, and checks it against the table's date. For a program started for
// every use, the reading is most of its time before the window shows, and a
// good part of its memory.
#pragma once

#include <string>

namespace tarvelo {

// While it lives, XCOMPOSECACHE names the launcher's own cache folder
// ($XDG_CACHE_HOME/tarvelo, by default ~/.cache/tarvelo, made when missing),
// unless the user set XCOMPOSECACHE or has ~/.compose-cache, or Xlib keeps no
// cache for this process (run as root or set-id). The variable goes again
// with it, so that what the launcher starts inherits the user's environment.
class ComposeCacheOffer {
 public:
  ComposeCacheOffer();
  ~ComposeCacheOffer();
  ComposeCacheOffer(const ComposeCacheOffer&) = delete;
  ComposeCacheOffer& operator=(const ComposeCacheOffer&) = delete;

 private:
  bool offered_ = false;
};

}  // namespace tarvelo
