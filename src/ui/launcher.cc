#include "ui/launcher.h"

#include <optional>

#include "catalogue/record.h"
#include "launch/run.h"
#include "ui/completion.h"
#include "ui/window_place.h"

namespace tarvelo {

void RunLauncher(System& system, Toolkit& toolkit) {
  // A second press of the hotkey brings back the window already open.
  if (toolkit.HandOverToRunningLauncher()) system.EndProgram();
  // The layout is given for 96 dpi.
  Monitor m = toolkit.PrimaryMonitor();
  const auto px = [dpi = m.dpi](int length) { return AtDpi(length, dpi); };
  const ScreenArea frame = WindowFrame(m);
  toolkit.OpenWindow("Tarvelo", frame.x, frame.y, frame.w, frame.h);
  toolkit.CreatePanel(0, 0, px(280), px(65));
  TextField& field = toolkit.CreateTextField(px(10), px(10), px(255), px(20));
  toolkit.CreateButton(ButtonRole::kOk, 0, 0, 0, 0);
  toolkit.CreateButton(ButtonRole::kCancel, 0, 0, 0, 0);
  toolkit.FocusTextField();
  if (const std::optional<ScreenArea> work = toolkit.WorkAreaOnceShown()) {
    m.work = *work;
    const ScreenArea moved = WindowFrame(m);
    if (moved != frame) toolkit.MoveWindow(moved.x, moved.y);
  }
  commands = Catalogue();
  ac::Load(system, [&toolkit](const Text& title) { toolkit.SetTitle(WidgetText(title)); });

  for (;;) {
    const Event e = toolkit.WaitEvent();
    if (e.kind == EventKind::kCloseRequest) system.EndProgram();
    if (e.kind != EventKind::kAction) continue;
    switch (e.source) {
      case EventSource::kOkButton:
        RunText(system, FromNarrow(FieldText(field)));
        break;
      case EventSource::kCancelButton:
        system.EndProgram();
        break;
      case EventSource::kField:
        TextChanged(field);
        break;
      default:
        break;
    }
  }
}

}  // namespace tarvelo
