// The system and toolkit services that the launcher's core needs, and
// nothing more. Each platform implements this header once (platform/linux,
// platform/windows); the build picks one. All text crossing this boundary is
// narrow: one byte per character, as ToNarrow and FromNarrow make and read it.
// Member names steer clear of the Win32 macros (CreateWindow,
// SetCurrentDirectory), which would rename them in the Windows layer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarvelo {

// What a path names on disk.
enum class EntryKind { kNone, kFile, kFolder };

// How the opener built the target it hands to ShellOpen, so that a platform
// whose opener wants another spelling of a form can give it that.
enum class TargetForm {
  kUri,         // began with a scheme the opener passes on as written
  kLocalPath,   // "file:" + an absolute path of an existing entry + anchor
  kWebAddress,  // "http:" + the target as written
};

class System {
 public:
  virtual ~System() = default;
  // The current working directory, whole, as the system spells it.
  virtual std::string CurrentDirectory() = 0;
  // Makes path the current working directory; a failure is ignored.
  virtual void ChangeDirectory(const std::string& path) = 0;
  // The full path of the running executable, whole.
  virtual std::string ExecutablePath() = 0;
  // What path names. A path the system refuses to report on names nothing.
  virtual EntryKind Stat(const std::string& path) = 0;
  // Asks the desktop to open target with its default action. Does not wait
  // and reports nothing.
  virtual void ShellOpen(const std::string& target, TargetForm form) = 0;
  // Ends the process with status 0 after the normal clean-up.
  [[noreturn]] virtual void EndProgram() = 0;
};

enum class EventKind { kCloseRequest, kAction, kOther };
enum class EventSource { kWindow, kField, kOkButton, kCancelButton, kOther };
struct Event {
  EventKind kind;
  EventSource source;
};

enum class ButtonRole { kOk, kCancel };  // pressed by Enter, by Escape

// The single-line text field.
class TextField {
 public:
  // The whole text, the selected part included.
  virtual std::string ReadText() = 0;
  // Shows text. Reports no action event, neither now nor later.
  virtual void SetText(std::string_view text) = 0;
  // Selects the characters between anchor and caret; the caret stands at caret.
  virtual void Select(int32_t anchor, int32_t caret) = 0;

 protected:
  ~TextField() = default;
};

// The launcher's one window and its controls. Positions and sizes are in
// pixels; the window's are those of its outer frame on the screen, the
// controls' are relative to their container.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // When another launcher's window is open on this desktop, brings it to the
  // front with the keyboard focus in its field, what was typed there kept,
  // and answers true: this start is then to end without a window of its own.
  // False when there is none, or it is ending: this start goes on as usual. A
  // launcher counts as ending from the time WaitEvent hands out a close
  // request or a button's action until it is asked for the next event.
  virtual bool HandOverToRunningLauncher() = 0;
  // Height of the primary display as a whole, taskbar area included.
  virtual int PrimaryDisplayHeight() = 0;
  // The fixed-size window with a title bar, window menu and close box only;
  // visible and active from now on.
  virtual void OpenWindow(std::string_view title, int x, int y, int w, int h) = 0;
  // A borderless container in the window, holding the controls below.
  virtual void CreatePanel(int x, int y, int w, int h) = 0;
  virtual TextField& CreateTextField(int x, int y, int w, int h) = 0;
  // An invisible button whose action event its key, pressed in the field, reports.
  virtual void CreateButton(ButtonRole role, int x, int y, int w, int h) = 0;
  // Keys typed from now on go to the field. When this returns the window is
  // on the screen, drawn, and takes keys.
  virtual void FocusTextField() = 0;
  virtual void SetTitle(std::string_view title) = 0;
  // Blocks until the queue holds an event, then removes and returns the
  // oldest. A control's pending action event absorbs a later one of the same
  // control. The launcher's own steps never run inside toolkit callbacks.
  virtual Event WaitEvent() = 0;
};

// The running platform's implementations.
System& DefaultSystem();
Toolkit& DefaultToolkit();
// Makes any unhandled fault write "Unhandled Memory Exception Error" to
// standard error and end the process with status -1, with no dialog.
void InstallFaultHandler();

}  // namespace tarvelo
