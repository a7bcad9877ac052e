#include "ui/launcher.h"

#include "catalogue/record.h"
#include "launch/run.h"
#include "ui/completion.h"

namespace tarvelo {

void RunLauncher(System& system, Toolkit& toolkit) {
  // A second press of the hotkey brings back the window already open.
  if (toolkit.HandOverToRunningLauncher()) system.EndProgram();
  // The layout is given for 96 dpi; the frame stands 10 from the monitor's
  // left edge and 110 above its bottom edge.
  const Monitor m = toolkit.PrimaryMonitor();
  const auto px = [dpi = m.dpi](int length) { return AtDpi(length, dpi); };
  toolkit.OpenWindow("Tarvelo", m.x + px(10), m.y + m.h - px(110), px(280), px(65));
  toolkit.CreatePanel(0, 0, px(280), px(65));
  TextField& field = toolkit.CreateTextField(px(10), px(10), px(255), px(20));
  toolkit.CreateButton(ButtonRole::kOk, 0, 0, 0, 0);
  toolkit.CreateButton(ButtonRole::kCancel, 0, 0, 0, 0);
  toolkit.FocusTextField();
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
