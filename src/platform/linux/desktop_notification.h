// A desktop notification through the freedesktop notification service
// (org.freedesktop.Notifications on the session bus): where a user who
// started the launcher from a hotkey sees that something went wrong.
#pragma once

#include <chrono>
#include <string_view>

namespace tarvelo {

// Shows a notification from "Tarvelo" with an error icon, summary as its
// title and body below it, both made valid UTF-8. Waits at most wait for the
// bus and the service; answers whether the service took it. With no session
// bus, no service on it or no libsystemd, answers false at once. The library
// is loaded by the first call, never before: a start and a launch that
// succeeds do not map it.
bool ShowDesktopNotification(std::string_view summary, std::string_view body,
                             std::chrono::milliseconds wait);

}  // namespace tarvelo
