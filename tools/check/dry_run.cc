/*
 * Shows what a typed text would do, then ends the process. TryText loads and prunes the global
 * commands, reports the match and any completion, and hands the text to RunText with a
 * DryRunSystem in place of the real one. Calls that would open something are printed instead, and
 * what they record decides the closing message and exit status.
 */
#include "dry_run.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <utility>
#include <vector>

#include "catalogue/reader.h"
#include "catalogue/record.h"
#include "launch/run.h"
#include "quote.h"
#include "record_lines.h"
#include "report.h"
#include "ui/completion.h"
#include "variables.h"

namespace tarvelo::check {

std::optional<std::string> DryRunSystem::SchemeHandler(const std::string& scheme) {
  // Kept for ShellOpen, which prints the answer just before the target; if several schemes are
  // asked for, the last one counts.
  scheme_asked_ = scheme;
  handler_ = real_.SchemeHandler(scheme);
  return handler_;
}

std::optional<std::string> DryRunSystem::ShellOpen(const OpenRequest& request) {
  if (scheme_asked_ && handler_) {
    out_ << *scheme_asked_ << ": is handled by " << *handler_ << '\n';
  } else if (scheme_asked_) {
    out_ << *scheme_asked_ << ": has no handler"
         << (request.form == TargetForm::kWebAddress ? ", so the target is opened as a web address"
                                                     : "")
         << '\n';
  }
  out_ << "opens: " << request.Whole() << '\n';
  out_ << "opener gets: " << OpenerArgument(request) << '\n';
  opened_ = true;
  return std::nullopt;
}

void DryRunSystem::EndProgramFailed(const OpenFailure& failure) {
  // std::exit does not unwind the stack, and flushing first keeps the report ahead of the error
  // line when both go to one place.
  out_.flush();
  std::cerr << failure.Line() << '\n';
  std::exit(1);
}

void DryRunSystem::EndProgram() {
  if (!opened_) out_ << "nothing would be opened: " << why_nothing_ << '\n';
  out_.flush();
  // Depends on ShellOpen having been called, not on whether the text matched a command.
  std::exit(opened_ ? 0 : 1);
}

void TryText(DryRunSystem& system, const std::string& file, std::string_view bytes,
             const std::string& typed, bool colour, std::ostream& out) {
  const Text text = FromNarrow(CleanFieldText(typed));
  RecordLineMap lines_of;
  commands = Catalogue();
  ReadCommands(bytes, commands, nullptr, [&](const LineRead& line) { lines_of.Note(line); });
  std::vector<size_t> kept;
  commands.Prune(&kept);
  // Pruned by the same list as the commands, so that index i still means the same record in both;
  // otherwise the lines reported below would belong to other records.
  lines_of.Prune(kept);

  if (const ac* r = commands.FirstMatch(text)) {
    // FirstMatch gives a pointer into commands, and the line map needs an index. Comparing
    // addresses, not names, finds the right record even when two share a name.
    size_t i = 0;
    while (&commands[i] != r) ++i;
    out << FindingLine(file, lines_of[i].marker,
                       "text " + Quoted(text) + " invokes the command " + Quoted(r->name), colour)
        << '\n';
    for (const std::string& unset : UnsetVariables(system, r->path)) {
      out << FindingLine(file, lines_of[i].path, unset, colour) << '\n';
    }
  }
  // As the field has it, the empty text completes to nothing.
  if (const ac* longer = text.Empty() ? nullptr : commands.CompletionFor(text)) {
    // The same search by address, this time for the record whose name completes the text.
    size_t i = 0;
    while (&commands[i] != longer) ++i;
    out << FindingLine(file, lines_of[i].name,
                       "typing " + Quoted(text) + " completes it to " + Quoted(longer->name) +
                           "; what follows is Enter once Delete has removed the suggestion",
                       colour)
        << '\n';
  }
  // Set before the run, because RunText may end the program through system and the reason must be
  // there by then. If it returns instead, the next reason replaces this one and EndProgram is
  // called here.
  system.SetWhyNothing("no command is named by " + Quoted(text));
  RunText(system, text);
  system.SetWhyNothing("the text is empty, and Enter on it leaves the launcher open");
  system.EndProgram();
}

}  // namespace tarvelo::check
