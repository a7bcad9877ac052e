// The one thing the launcher asks of sway, over sway's IPC socket: to put
// the launcher's window in its place. sway floats a window whose size is
// fixed and centres it, whatever place the window asks for, and it tells
// no frame; only a command to sway moves the window. sway's IPC is a protocol
// of its own, not X's: the window manager's X messages are in
// x11_window_manager.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// The message type that runs its payload as sway commands.
constexpr uint32_t kSwayRunCommand = 0;

// A message as sway reads it: "i3-ipc", the payload's length and the
// message's type, each a 32-bit integer in the machine's own byte order,
// then the payload.
std::string SwayMessage(uint32_t type, std::string_view payload);

// The command that moves the X window xid whose WM_CLASS instance name is
// instance (a plain name, matched whole), and no other window, so that the
// top-left corner of its frame (the top of the title bar sway draws) stands
// at x, y of the screen.
std::string SwayMoveCommand(unsigned long xid, std::string_view instance, int x, int y);

// Where SWAYSOCK names a socket, sends it SwayMoveCommand, waiting for
// nothing: the socket, to be closed once sway answers (sway runs the command
// before it answers); -1 when SWAYSOCK is unset or the message could not be
// sent. Programs that the launcher starts do not inherit the socket.
int AskSwayToMove(unsigned long xid, std::string_view instance, int x, int y);

}  // namespace tarvelo
