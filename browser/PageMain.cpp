// lifeexp in a web page: the questionnaire on the page's terminal, shown by
// the terminal display and typed into through the terminal's key decoder, as
// on any terminal. The row width is chosen at start as on a terminal, from
// the columns of the terminal's font that fit across the page.
//
// The run is observed as the native program observes it for a report: the
// page says the final estimate, or how the run ended early, from the run's
// record, never from the screen; and its transcript is the stream display's,
// the same bytes as --transcript writes.
#include <string>

#include "Version.h"
#include "browser/Page.h"
#include "browser/PageDisplay.h"
#include "browser/PageKeySource.h"
#include "cli/ObservedRun.h"
#include "cli/PrintedNumber.h"
#include "cli/RunEnding.h"
#include "cli/TeeDisplay.h"
#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/StreamDisplay.h"
#include "platform/TerminalCodes.h"
#include "platform/TerminalDisplay.h"
#include "platform/TerminalSession.h"

namespace {

using namespace lifeexp;

void sayHowItEnded(const RunResult& result) {
    const RunRecord& record = result.record;
    const std::string estimate = result.ending.kind == EndingKind::Estimate && record.finalEstimate
                                     ? printedNumber(*record.finalEstimate)
                                     : std::string();
    std::string stop;
    if (result.ending.kind == EndingKind::Stop) {
        stop = std::string(stopMessage(result.ending.code)) + " in line " +
               std::to_string(result.ending.line);
    }
    page::runEnded(endingName(result.ending.kind), estimate, stop);
}

}  // namespace

int main() {
    page::showVersion(kVersion);
    const int width = rowWidthFor(page::columnsThatFit());
    page::openTerminal(width);
    PageSink sink;
    TerminalDisplay terminal(sink, width);
    ObservedRun observed({});
    PageDisplay shown(terminal, observed.record());
    PageTranscriptSink transcriptSink;
    StreamDisplay transcript(transcriptSink, width);
    TeeDisplay display(shown, transcript);
    PageKeySource keys;
    Console console(display, keys);
    runProgram(console, observed);
    // As a terminal session leaves the terminal, however the run ended.
    sink.write(kNormalCursor);
    // The page has no end of input: a break is Ctrl-C.
    sayHowItEnded(observed.takeResult(false));
    return 0;
}
