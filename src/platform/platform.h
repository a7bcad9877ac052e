// The system and toolkit services that the launcher's core needs, and
// nothing more. Each platform implements this header once (platform/linux,
// platform/windows); the build picks one. All text crossing this boundary is
// narrow: one byte per character, as ToNarrow and FromNarrow make and read it,
// the bytes meant as UTF-8 on every platform.
// Member names steer clear of the Win32 macros (CreateWindow,
// SetCurrentDirectory), which would rename them in the Windows layer.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvelo {

// What a path names on disk.
enum class EntryKind { kNone, kFile, kFolder };

// How the system's paths are written, and how a path names the values of
// the environment.
enum class PathStyle {
  kPosix,    // "\" is a character of names; $NAME and ${NAME}; the home folder in HOME
  kWindows,  // "\" separates as "/" does; %NAME%; the home folder in USERPROFILE
};

// Receives a file's bytes, in order, as ReadFile reads them.
class ByteSink {
 public:
  // The file's size when it was opened, before any bytes: a hint for
  // reserving room, not a promise of what follows.
  virtual void Expect(uint64_t size) = 0;
  virtual void Append(std::string_view bytes) = 0;

 protected:
  ~ByteSink() = default;
};

// What ReadFile found at a path.
enum class FileFound {
  kRead,        // a regular file, read to its end
  kMissing,     // nothing of that name
  kCannotOpen,  // there, but the system refused to open it
  kFolder,      // a folder
  kNotRegular,  // something else that is not a regular file: a FIFO, a device
  kReadError,   // opened, then a read failed after FileRead::bytes bytes
};

// How the file's bytes were written, as its first bytes (or, on Windows,
// its bytes as a whole) tell.
enum class FileEncoding {
  kNarrow,    // no UTF-16 mark: the bytes as they are
  kUtf8,      // Windows: a UTF-8 mark, or no mark and UTF-8 throughout: as they are
  kUtf16Le,   // began with FF FE
  kUtf16Be,   // began with FE FF
  kCodePage,  // Windows: no mark and not UTF-8: decoded from FileRead::code_page
};

struct FileRead {
  FileFound found = FileFound::kMissing;
  FileEncoding encoding = FileEncoding::kNarrow;
  uint64_t bytes = 0;      // of the file, read before the end or the error
  uint32_t code_page = 0;  // kCodePage: the system's legacy code page
};

// How the opener built the target it hands to ShellOpen, so that a platform
// whose opener wants another spelling of a form can give it that.
enum class TargetForm {
  kUri,         // began with a scheme the opener passes on as written
  kLocalPath,   // "file:" + an absolute path of an existing entry + anchor
  kWebAddress,  // "http:" + the target as written
};

// The target that the opener hands to ShellOpen, in narrow form. A local
// path keeps its anchor apart, since the path itself may hold a "#".
struct OpenRequest {
  TargetForm form;
  // kLocalPath: the entry's absolute path, "/" its only separator. The other
  // forms: the whole target.
  std::string location;
  // kLocalPath: the target's own anchor, from its first "#"; empty when it has
  // none. Always empty for the other forms.
  std::string anchor;
  // kUri: the scheme that location begins with, as the opener read it: in
  // lower case, without its ":". Empty for the other forms (a web address's
  // is "http").
  std::string scheme;

  // The target as the opener built it: "file:" + path + anchor for a local path.
  std::string Whole() const {
    return form == TargetForm::kLocalPath ? "file:" + location + anchor : location;
  }
};

// An open request that could not be made: its whole target, and why.
struct OpenFailure {
  std::string target;  // as OpenRequest::Whole gives it
  std::string reason;  // a phrase of the system's, such as "the shell refused it (…)"
  // The line for standard error: "tarvelo: cannot open TARGET: REASON".
  std::string Line() const { return "tarvelo: cannot open " + target + ": " + reason; }
};

// Tells the desktop of a launch before the opener starts, so that the window
// the launch brings may take the focus: the window's toolkit, which speaks to
// the desktop and saw the key that confirmed the text. The system asks it
// just before it starts the opener.
class LaunchAnnouncer {
 public:
  // Announces the start of program bin for the user, shown as name; the
  // startup id the program is to be given, or empty when there is no user
  // action to announce it by.
  virtual std::string AnnounceLaunch(std::string_view bin, std::string_view name) = 0;

  // Ends launch id, announced before, at once: its program could not be
  // started.
  virtual void EndLaunch(std::string_view id) = 0;

 protected:
  ~LaunchAnnouncer() = default;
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
  // What path names. A path the system refuses to report on names nothing,
  // and so does one holding characters that the system's names cannot hold.
  virtual EntryKind Stat(const std::string& path) = 0;
  // How this system writes paths; the same answer on every call.
  virtual PathStyle Style() = 0;
  // The value of the environment variable name, read on each call; none when
  // it is not set.
  virtual std::optional<std::string> EnvironmentValue(const std::string& name) = 0;
  // Reads the file at path into sink when it is a regular file; anything
  // else gives the sink nothing. Neither the open nor the check waits (a FIFO
  // or a device is never read from). A file that begins with a UTF-16 mark
  // reaches the sink without the mark, in the narrow form, as Utf16Narrower
  // (encoding/utf16_narrower.h) decodes it; any other file reaches it byte
  // for byte, except that on Windows one without a mark that is not UTF-8
  // reaches it decoded from the system's code page (encoding/file_text.h).
  virtual FileRead ReadFile(const std::string& path, ByteSink& sink) = 0;
  // Ends the process with status 0 after the normal clean-up.
  [[noreturn]] virtual void EndProgram() = 0;

  // The open request and its failure.
  // Asks the desktop to open request's target with its default action, and
  // does not wait for the desktop to do it. Answers none once the request was
  // handed over; the reason, when it could not be made at all (the opener
  // could not be started, the shell refused it).
  virtual std::optional<std::string> ShellOpen(const OpenRequest& request) = 0;
  // The desktop's handler for URIs of scheme (lower case, without its ":"),
  // by a name that tells the user which one; none when the desktop has none.
  // Looked up afresh on each call, only when a target needs it.
  virtual std::optional<std::string> SchemeHandler(const std::string& scheme) = 0;
  // Writes failure's line and a line end to standard error, shows the failure
  // to the user where the platform shows one (the launcher is started from a
  // hotkey, where standard error goes nowhere), then ends the process with
  // status 1 after the normal clean-up.
  [[noreturn]] virtual void EndProgramFailed(const OpenFailure& failure) = 0;
};

// The exact argument that the platform's opener receives for request.
std::string OpenerArgument(const OpenRequest& request);

enum class EventKind { kCloseRequest, kAction, kOther };
enum class EventSource { kWindow, kField, kOkButton, kCancelButton, kOther };
struct Event {
  EventKind kind;
  EventSource source;
};

// Whether the program may end after e: a close request, or a button's action.
constexpr bool MayEnd(const Event& e) {
  return e.kind == EventKind::kCloseRequest ||
         (e.kind == EventKind::kAction &&
          (e.source == EventSource::kOkButton || e.source == EventSource::kCancelButton));
}

// Whether Tab, End or Right, pressed in the field, accepts the shown
// suggestion: a selection, between anchor and caret, that reaches the end of
// the text, length long (all in the toolkit's own units). Accepting puts the
// caret at the end with nothing selected, as End does of itself.
constexpr bool AcceptsSuggestion(int32_t anchor, int32_t caret, int32_t length) {
  return anchor != caret && std::max(anchor, caret) == length;
}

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
  // Whether the user's latest edit of the text was Backspace, which removes
  // the selection or the character before the caret. Delete, cutting,
  // typing, pasting and undoing are other edits.
  virtual bool LastEditWasBackspace() = 0;

 protected:
  ~TextField() = default;
};

// A rectangle on the screen, in pixels.
struct ScreenArea {
  int x, y, w, h;
  bool operator==(const ScreenArea&) const = default;
};

// A monitor's place and size on the screen in pixels, taskbar area included,
// and the desktop's scale in dots per inch: 96 is one pixel for each pixel of
// a 96 dpi layout. dpi is never below 96.
struct Monitor {
  int x, y, w, h;
  int dpi;
  // The part of the monitor that the desktop leaves to windows, without the
  // taskbars, panels and docks it keeps clear; the whole monitor where it
  // keeps none clear or does not tell.
  ScreenArea work;
};

// A length given for 96 dpi, in pixels at dpi; halves round up.
constexpr int AtDpi(int length_at_96, int dpi) { return (length_at_96 * dpi + 48) / 96; }

// The launcher's one window and its controls. Positions and sizes are in
// pixels, already scaled by the caller; the window's are those of its outer
// frame on the screen, the controls' are relative to their container.
class Toolkit {
 public:
  virtual ~Toolkit() = default;
  // When another launcher's window is open on this desktop, brings it to the
  // front (onto the virtual desktop shown now) with the keyboard focus in its
  // field, what was typed there kept, and answers true: this start is then to
  // end without a window of its own. False when there is none, it is ending,
  // or it does not answer in time: this start goes on as usual. A launcher
  // counts as ending from the time WaitEvent hands out an event for which
  // MayEnd holds until it is asked for the next event.
  virtual bool HandOverToRunningLauncher() = 0;
  // The primary monitor as a whole, and its work area as far as the toolkit
  // can tell it without delaying the window. The toolkit draws its text at
  // the scale it reports here.
  virtual Monitor PrimaryMonitor() = 0;
  // Once the window is on the screen: the primary monitor's work area, where
  // PrimaryMonitor could only guess it (the desktop tells it only in a form
  // that takes longer to read); none where PrimaryMonitor's stands.
  virtual std::optional<ScreenArea> WorkAreaOnceShown() = 0;
  // Moves the window's outer frame so that its top-left corner stands at x, y.
  virtual void MoveWindow(int x, int y) = 0;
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
  // The user's input waits while an event it made is still to be taken, so
  // each key meets the field as the launcher left it after the key before.
  virtual Event WaitEvent() = 0;
  // Who announces the system's launches for this window; none where the
  // desktop needs no announcement.
  virtual LaunchAnnouncer* Announcer() { return nullptr; }
};

// The running platform's implementations. The launcher's system is made with
// its toolkit's announcer; DefaultSystem, made on its first call, has none
// (for programs without a window).
Toolkit& DefaultToolkit();
std::unique_ptr<System> MakeSystem(LaunchAnnouncer* announcer);
System& DefaultSystem();

// When the command line names a helper process of the platform layer's own
// (on Linux, the watcher that the opener is started from, made of the
// launcher's own executable), runs it and ends the process; otherwise
// returns at once. The launcher itself takes no arguments.
void RunHelperProcess(int argc, char** argv);

// Makes any unhandled fault write "Unhandled Memory Exception Error" to
// standard error and end the process with status -1, with no dialog.
void InstallFaultHandler();

}  // namespace tarvelo
