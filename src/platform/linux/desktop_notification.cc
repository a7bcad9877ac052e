#include "platform/linux/desktop_notification.h"

#include <dlfcn.h>
#include <systemd/sd-bus.h>

#include <cstdint>
#include <string>

#include "platform/linux/widget_utf8.h"

namespace tarvelo {
namespace {

// sd-bus, from libsystemd loaded at run time: linked in, the dynamic loader
// would map and relocate it (and the five libraries it needs) at every
// start, for a call that only a failure makes. sd-bus rather than libdbus:
// it finds the session bus as the session names it and never starts one of
// its own (libdbus falls back to dbus-launch, which leaves a bus daemon
// running), it puts a whole message together from one signature, and on
// Debian libdbus needs libsystemd anyway.
struct SdBus {
  decltype(&sd_bus_open_user) open_user;
  decltype(&sd_bus_call_method_async) call_method_async;
  decltype(&sd_bus_process) process;
  decltype(&sd_bus_wait) wait;
  decltype(&sd_bus_message_is_method_error) is_method_error;
  decltype(&sd_bus_close_unref) close_unref;
};

template <typename F>
bool Load(void* library, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(library, name));
  return f != nullptr;
}

bool LoadSdBus(void* library, SdBus& bus) {
  return Load(library, "sd_bus_open_user", bus.open_user) &&
         Load(library, "sd_bus_call_method_async", bus.call_method_async) &&
         Load(library, "sd_bus_process", bus.process) && Load(library, "sd_bus_wait", bus.wait) &&
         Load(library, "sd_bus_message_is_method_error", bus.is_method_error) &&
         Load(library, "sd_bus_close_unref", bus.close_unref);
}

enum class Answer { kNone, kTaken, kRefused };

struct Call {
  const SdBus* bus;
  Answer answer = Answer::kNone;
};

int OnReply(sd_bus_message* reply, void* userdata, sd_bus_error*) {
  Call& call = *static_cast<Call*>(userdata);
  call.answer = call.bus->is_method_error(reply, nullptr) > 0 ? Answer::kRefused : Answer::kTaken;
  return 0;
}

// The call's whole exchange (connecting, authenticating, the bus's Hello and
// the service's answer) runs here against one deadline: sd-bus's own waits
// for a bus that accepts and never answers run far longer.
bool Notify(const SdBus& sd, std::string_view summary, std::string_view body,
            std::chrono::milliseconds wait) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait;
  sd_bus* bus = nullptr;
  if (sd.open_user(&bus) < 0) return false;
  const std::string title = ToWidgetUtf8(summary).text;
  const std::string text = ToWidgetUtf8(body).text;
  Call call{&sd};
  // Notify(app_name, replaces_id, app_icon, summary, body, actions, hints,
  // expire_timeout): no actions, no hints, the server's own timeout.
  int r = sd.call_method_async(bus, nullptr, "org.freedesktop.Notifications",
                               "/org/freedesktop/Notifications", "org.freedesktop.Notifications",
                               "Notify", OnReply, &call, "susssasa{sv}i", "Tarvelo", uint32_t{0},
                               "dialog-error", title.c_str(), text.c_str(), 0, 0, int32_t{-1});
  while (r >= 0 && call.answer == Answer::kNone) {
    r = sd.process(bus, nullptr);
    if (r != 0) continue;  // did something, or failed
    const auto left =
        std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
    if (left.count() <= 0) break;
    r = sd.wait(bus, static_cast<uint64_t>(left.count()));
  }
  sd.close_unref(bus);
  return call.answer == Answer::kTaken;
}

}  // namespace

bool ShowDesktopNotification(std::string_view summary, std::string_view body,
                             std::chrono::milliseconds wait) {
  void* library = dlopen("libsystemd.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (library == nullptr) return false;
  SdBus sd;
  const bool shown = LoadSdBus(library, sd) && Notify(sd, summary, body, wait);
  dlclose(library);
  return shown;
}

}  // namespace tarvelo
