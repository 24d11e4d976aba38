// lifeexp: the questionnaire on a terminal, or on standard input and output
// as pipes or files, where every input byte is a key and the output is the
// screen's rows.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "cli/CommandLine.h"
#include "cli/ExitStatus.h"
#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/ByteSink.h"
#include "platform/Interrupt.h"
#include "platform/OutputFailure.h"
#include "platform/RawMode.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeySource.h"
#include "platform/TerminalSession.h"
#include "questionnaire/Questionnaire.h"

namespace {

using namespace lifeexp;

int runOnStreams(const Options& options) {
    FdSink output(STDOUT_FILENO);
    StreamDisplay display(output, options.columns != 0 ? options.columns : 80);
    StreamKeySource keys(STDIN_FILENO);
    Console console(display, keys);
    Questionnaire questionnaire;
    runProgram(console, questionnaire);
    return 0;
}

// A failed write ends the run with status 1: quietly when the reader has
// gone, with one line on standard error otherwise.
int reportOutputFailure(const OutputFailure& failure) {
    if (failure.error != EPIPE) {
        std::fprintf(stderr, "lifeexp: cannot write output: %s\n", std::strerror(failure.error));
    }
    return 1;
}

// A terminal that cannot be put into raw mode at start-up: nothing has been
// shown or changed; one line says why, and the status is 1.
int reportTerminalFailure(const TerminalSettingsFailure& failure) {
    const char* step = failure.step == TerminalSettingsFailure::Step::Read ? "read" : "set";
    std::fprintf(stderr, "lifeexp: cannot %s the terminal's settings: %s\n", step,
                 std::strerror(failure.error));
    return kFailureStatus;
}

// --help and --version: their text on standard output, status 0, or 1 when
// it cannot be written.
int printText(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written) return 0;
    return reportOutputFailure(OutputFailure{errno});
}

// The options that the command line reads but this build does not act on
// yet: refused rather than ignored.
const char* optionNotYetBuilt(const Options& options) {
    if (options.command == Command::Questions) return "--questions";
    if (options.plain) return "--plain";
    if (!options.transcriptPath.empty()) return "--transcript";
    if (!options.reportPath.empty()) return "--report";
    if (!options.answersPath.empty()) return "--answers";
    if (options.strict) return "--strict";
    if (options.summary) return "--summary";
    return nullptr;
}

int reportUsageError(const UsageError& error) {
    std::fprintf(stderr, "lifeexp: %s\n%s\n", error.problem.c_str(), error.hint.c_str());
    return kUsageStatus;
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.error) return reportUsageError(*commandLine.error);
    if (commandLine.options.command == Command::Help) return printText(usageText());
    if (commandLine.options.command == Command::Version) return printText(versionLine());
    if (const char* option = optionNotYetBuilt(commandLine.options)) {
        return reportUsageError(
            {std::string("option '") + option + "' is not built yet", std::string(kHelpHint)});
    }

    // Writes to a closed pipe fail with EPIPE instead of killing the process.
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    // Without the handler an interrupt would still end the run, just without
    // "*Break*"; nothing else depends on it.
    installInterruptHandler();

    const Options& options = commandLine.options;
    try {
        if (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)) {
            const int columns = terminalColumns(STDOUT_FILENO);
            if (options.columns != 0 && columns > 0 && columns < options.columns) {
                return reportUsageError({"--columns=" + std::to_string(options.columns) +
                                             " needs a terminal of that width; this one has " +
                                             std::to_string(columns) + " columns",
                                         std::string(kHelpHint)});
            }
            // Raw-mode keys and the on-screen editor; the session leaves the
            // terminal as it found it however the run ends.
            TerminalSession terminal(STDIN_FILENO, STDOUT_FILENO,
                                     options.columns != 0 ? options.columns : rowWidthFor(columns));
            Console console(terminal.display(), terminal.keys());
            Questionnaire questionnaire;
            runProgram(console, questionnaire);
            return 0;
        }
        return runOnStreams(options);
    } catch (const OutputFailure& failure) {
        return reportOutputFailure(failure);
    } catch (const TerminalSettingsFailure& failure) {
        return reportTerminalFailure(failure);
    }
}
