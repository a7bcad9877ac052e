/*
 * Puts a bound on waiting for the X socket, so that a caller can loop between looking for its
 * answer and waiting.
 */
#include "platform/linux/x11_connection.h"

#include <sys/select.h>

namespace tarvelo {

bool AwaitConnection(Display* display, std::chrono::steady_clock::time_point deadline) {
  using Clock = std::chrono::steady_clock;
  const auto left = deadline - Clock::now();
  if (left <= Clock::duration::zero()) return false;
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(left).count();
  timeval timeout{us / 1000000, us % 1000000};
  fd_set readable;
  FD_ZERO(&readable);
  FD_SET(ConnectionNumber(display), &readable);
  // The result is left aside: data, timeout or signal, the caller looks again.
  select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &timeout);
  return true;
}

}  // namespace tarvelo
