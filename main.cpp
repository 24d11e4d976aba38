// lifeexp: the questionnaire on a terminal, or on standard input and output
// as pipes or files, where every input byte is a key and the output is the
// screen's rows. The options (cli/CommandLine.h) choose the row width, add a
// transcript file, a report or a summary, take the answers from a file by
// question id, or make refused answers end the run.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "cli/AnsweredRun.h"
#include "cli/AnswersFile.h"
#include "cli/Batch.h"
#include "cli/CommandLine.h"
#include "cli/EndWatch.h"
#include "cli/ExitStatus.h"
#include "cli/NoDisplay.h"
#include "cli/ObservedRun.h"
#include "cli/PrintedNumber.h"
#include "cli/QuestionList.h"
#include "cli/Report.h"
#include "cli/RunVerdict.h"
#include "cli/SameFile.h"
#include "cli/Shown.h"
#include "cli/TeeDisplay.h"
#include "cli/WholeFile.h"
#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/ByteSink.h"
#include "platform/OutputFailure.h"
#include "platform/PlainLineSession.h"
#include "platform/RawMode.h"
#include "platform/SignalNotes.h"
#include "platform/StandardDescriptors.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeySource.h"
#include "platform/TerminalSession.h"
#include "questionnaire/Questionnaire.h"

namespace {

using namespace lifeexp;

// A failed write ends the run with status 1: quietly when the reader has
// gone, with one line on standard error otherwise.
int reportOutputFailure(const OutputFailure& failure) {
    if (failure.error != EPIPE) {
        std::fprintf(stderr, "lifeexp: cannot write output: %s\n", std::strerror(failure.error));
    }
    return kFailureStatus;
}

// Input that could not be read ended the run as the end of input does; one
// line then says why, and the status is 1.
int reportInputFailure(int error) {
    std::fprintf(stderr, "lifeexp: cannot read input: %s\n", std::strerror(error));
    return kFailureStatus;
}

// A terminal that cannot be put into raw mode at start-up: nothing has been
// shown or changed; one line says why, and the status is 1.
int reportTerminalFailure(const TerminalSettingsFailure& failure) {
    const char* step = failure.step == TerminalSettingsFailure::Step::Read ? "read" : "set";
    std::fprintf(stderr, "lifeexp: cannot %s the terminal's settings: %s\n", step,
                 std::strerror(failure.error));
    return kFailureStatus;
}

// Text on standard output (--help, --version, --questions, --report=-).
int printText(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    if (std::fflush(stdout) == 0 && written) return kRunEndedStatus;
    return reportOutputFailure(OutputFailure{errno});
}

int reportUsageError(const UsageError& error) {
    std::fprintf(stderr, "lifeexp: %s\n%s\n", error.problem.c_str(), error.hint.c_str());
    return kUsageStatus;
}

int reportFileFailure(std::string_view what, const std::string& path, const std::string& why) {
    std::fprintf(stderr, "lifeexp: cannot write %.*s %s: %s\n", static_cast<int>(what.size()),
                 what.data(), shownBytes(path).c_str(), why.c_str());
    return kFailureStatus;
}

// The answers file as the run types it; a file that cannot be read or is
// not one is a usage error.
struct Answers {
    std::string name;  // as shown in messages
    std::vector<AnswerLine> lines;
};

std::optional<UsageError> readAnswers(const std::string& path, Answers& answers) {
    answers.name = path == "-" ? "standard input" : shownBytes(path);
    const int fd = path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    int error = fd < 0 ? errno : 0;
    AnswersParser parser;
    if (fd >= 0) {
        error = readPieces(fd, [&parser](std::string_view bytes) { return parser.add(bytes); });
        if (fd != STDIN_FILENO) close(fd);
    }
    if (error != 0) return usageError("cannot read " + answers.name + ": " + std::strerror(error));
    AnswersFile parsed = parser.finish();
    if (parsed.error) {
        return UsageError{
            answers.name + " " + *parsed.error,
            "Each line is QUESTION=ANSWER, by id or name (see 'lifeexp --questions')."};
    }
    answers.lines = std::move(parsed.answers);
    return std::nullopt;
}

// Where a run's screen goes, and the transcript file beside it.
struct Transcript {
    int fd = -1;
    std::optional<FdSink> sink;
    std::optional<StreamDisplay> display;
    std::optional<TeeDisplay> tee;
    std::optional<int> failure;

    ~Transcript() {
        if (fd >= 0) close(fd);
    }
    // Creates (or empties) the file; the errno when it cannot, or 0.
    int open(const std::string& path) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
        return fd < 0 ? errno : 0;
    }
    // `display` alone, or beside the transcript's stream display.
    Display& around(Display& shown, int width) {
        if (fd < 0) return shown;
        sink.emplace(fd);
        display.emplace(*sink, width);
        return tee.emplace(shown, *display);
    }
    void keepFailure() {
        if (tee) failure = tee->secondFailure();
    }
};

// Where the report goes: through the run's own output or error stream after
// the run (--report=-, or a name of one of them), or whole to its file.
struct ReportOutput {
    int stream = -1;
    WholeFile file;
};

// What the run needs beyond its display and keys, and what it leaves: what
// it did, when an option reads that, and the answers it typed.
struct Run {
    const Options& options;
    const Answers* answers;  // with --answers
    Transcript& transcript;
    ReportOutput& report;
    std::optional<RunResult> observed;  // when an option reads what the run did
    TypedFrom typedFrom;
    int readError = 0;  // the errno of input that could not be read
};

// The questionnaire observed, for the options that read what it did.
void runObserved(Display& display, KeySource& keys, Run& run) {
    const ObservedRun::Settings settings{run.options.strict, run.options.summary};
    if (run.answers != nullptr) {
        AnsweredRun answered = runAnswered(display, run.answers->lines, settings);
        run.transcript.keepFailure();
        run.typedFrom = {run.answers->name, &run.answers->lines, std::move(answered.typed),
                         std::move(answered.used), answered.overlong};
        run.observed = std::move(answered.result);
        return;
    }
    ObservedRun observed(settings);
    EndWatch watch(keys);
    Console console(display, watch);
    runProgram(console, observed);
    run.transcript.keepFailure();
    run.observed = observed.takeResult(watch.inputEnded());
}

void runOn(Display& shown, KeySource& keys, Run& run, int width) {
    Display& display = run.transcript.around(shown, width);
    if (readsTheRun(run.options)) {
        runObserved(display, keys, run);
        return;
    }
    // Nothing reads what the run did: the questionnaire alone, unrecorded.
    Console console(display, keys);
    Questionnaire questionnaire;
    runProgram(console, questionnaire);
    run.transcript.keepFailure();
}

void runOnStreams(Run& run, int width) {
    FdSink output(STDOUT_FILENO);
    StreamDisplay display(output, width);
    display.holdAtKeyWaits();
    StreamKeySource keys(STDIN_FILENO, [&display] { display.showHeld(); });
    runOn(display, keys, run, width);
    run.readError = keys.readError();
}

// --quiet: the keys are standard input's bytes, as on a pipe, and the screen
// is shown nowhere (but in the transcript).
void runQuietly(Run& run, int width) {
    NoDisplay nothing(width);
    StreamKeySource keys(STDIN_FILENO);
    runOn(nothing, keys, run, width);
    run.readError = keys.readError();
}

// Raw-mode keys and the on-screen editor; the session leaves the terminal as
// it found it however the run ends. A terminal that hung up (under nohup)
// fails to be read and then to be written: the input that could not be read
// is what ended the run, so it is kept for the message.
void runOnTerminal(Run& run, int width) {
    TerminalSession terminal(STDIN_FILENO, STDOUT_FILENO, width);
    try {
        runOn(terminal.display(), terminal.keys(), run, width);
    } catch (const OutputFailure&) {
        run.readError = terminal.readError();
        throw;
    }
    run.readError = terminal.readError();
}

// The terminal's own line discipline, and plain lines written to it.
void runOnPlainLines(Run& run, int width) {
    PlainLineSession terminal(STDIN_FILENO, STDOUT_FILENO, width);
    runOn(terminal.display(), terminal.keys(), run, width);
    run.readError = terminal.readError();
}

// With --strict, the status and the line that says why; the answers of the
// file that were not used.
int reportObserved(const Run& run, const RunResult& observed, int status) {
    if (run.readError == 0 && run.options.strict) {
        const StrictVerdict verdict = strictVerdict(observed, run.typedFrom);
        if (!verdict.message.empty())
            std::fprintf(stderr, "lifeexp: %s\n", verdict.message.c_str());
        status = verdict.status;
    }
    for (const std::string& line : unusedAnswers(observed, run.typedFrom)) {
        std::fprintf(stderr, "lifeexp: %s\n", line.c_str());
    }
    return status;
}

// After the run: the status, and the lines on standard error that say what
// it means (input that could not be read, the verdict of --strict, answers
// not used, a transcript that could not be written); then the report.
int finishRun(const Run& run, int width) {
    int status = kRunEndedStatus;
    if (run.readError != 0) status = reportInputFailure(run.readError);
    if (run.observed) status = reportObserved(run, *run.observed, status);
    if (run.transcript.failure) {
        status = reportFileFailure("transcript", run.options.transcriptPath,
                                   std::strerror(*run.transcript.failure));
    }
    // --quiet's one line, unless the report takes standard output alone.
    const std::optional<Real>& estimate =
        run.observed ? run.observed->record.finalEstimate : std::nullopt;
    if (run.options.quiet && run.report.stream != STDOUT_FILENO && estimate) {
        if (printText(printedNumber(*estimate) + "\n") != kRunEndedStatus) status = kFailureStatus;
    }
    if (run.options.reportPath.empty()) return status;
    // A report is among what makes a run observed (readsTheRun).
    const std::string report = reportJson(*run.observed, width);
    if (run.report.stream == STDOUT_FILENO) {
        // After the run's own output, on the same stream.
        if (printText(report) != kRunEndedStatus) status = kFailureStatus;
    } else if (run.report.stream == STDERR_FILENO) {
        // After the run's lines on standard error.
        const bool written = std::fwrite(report.data(), 1, report.size(), stderr) == report.size();
        if (std::fflush(stderr) != 0 || !written) status = kFailureStatus;
    } else if (const std::string failure = run.report.file.write(report); !failure.empty()) {
        status = reportFileFailure("report", run.options.reportPath, failure);
    }
    return status;
}

// Writes to a closed pipe fail with EPIPE, and beyond the file-size limit
// with EFBIG, instead of killing the process: an output failure.
void ignoreWriteSignals() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
    sigaction(SIGXFSZ, &ignore, nullptr);
}

// --batch: the table of respondents on standard output. A file that cannot
// be read, is the output itself or has a bad header is a usage error
// before anything is run.
int runBatchFile(const Options& options) {
    const bool fromStdin = options.batchPath == "-";
    const std::string name = fromStdin ? "standard input" : shownBytes(options.batchPath);
    const int fd =
        fromStdin ? STDIN_FILENO : open(options.batchPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return reportUsageError(usageError("cannot read " + name + ": " + std::strerror(errno)));
    struct ClosedAtReturn {
        int fd;
        ~ClosedAtReturn() {
            if (fd != STDIN_FILENO) close(fd);
        }
    } closedAtReturn{fd};
    // A table, or the lines about bad rows, appended to the file they are
    // read from (or written into the pipe they are read from, as
    // 2>/dev/stdin does) would be read again as rows: without end, when
    // those rows are bad.
    for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
        if (writesIntoInput(fileIdOf(stream), fileIdOf(fd))) {
            const char* what = stream == STDOUT_FILENO ? "the table" : "the messages";
            return reportUsageError(usageError(std::string(what) + " would be written to " + name +
                                               ", which it is read from"));
        }
    }
    BatchInput input(fd);
    if (const std::optional<std::string> problem = input.start()) {
        return reportUsageError(
            {name + " " + *problem,
             "The header row names a question in each column, by name or id (see 'lifeexp "
             "--questions')."});
    }
    if (input.readError() != 0) {
        return reportUsageError(
            usageError("cannot read " + name + ": " + std::strerror(input.readError())));
    }
    ignoreWriteSignals();
    FdSink output(STDOUT_FILENO);
    bool allGood = false;
    try {
        allGood = runBatch(input, {name, options.strict}, output, [](const std::string& line) {
            std::fprintf(stderr, "lifeexp: %s\n", line.c_str());
        });
    } catch (const OutputFailure& failure) {
        return reportOutputFailure(failure);
    }
    if (input.readError() != 0) return reportInputFailure(input.readError());
    return allGood ? kRunEndedStatus : kBadRowStatus;
}

int lifeexpMain(int argc, char* argv[]) {
    const CommandLine commandLine = parseCommandLine(argc, argv);
    if (commandLine.error) return reportUsageError(*commandLine.error);
    const Options& options = commandLine.options;
    switch (options.command) {
        case Command::Help:
            return printText(usageText());
        case Command::Version:
            return printText(versionText());
        case Command::Questions:
            return printText(questionListText());
        case Command::QuestionsJson:
            return printText(questionListJson());
        case Command::Run:
            break;
    }
    if (!options.batchPath.empty()) return runBatchFile(options);
    // Before anything is opened: an output that would destroy an input, or
    // the other output.
    if (const std::optional<std::string> clash =
            outputClash(options.reportPath, options.transcriptPath, options.answersPath)) {
        return reportUsageError(usageError(*clash));
    }
    Answers answers;
    if (!options.answersPath.empty()) {
        if (const std::optional<UsageError> error = readAnswers(options.answersPath, answers)) {
            return reportUsageError(*error);
        }
    }

    // The answers of a file are typed on the stream display, whatever the output is.
    const bool onTerminal = options.answersPath.empty() && !options.quiet && isatty(STDIN_FILENO) &&
                            isatty(STDOUT_FILENO);
    int width = options.columns != 0 ? options.columns : 80;
    bool plainLines = false;
    if (onTerminal) {
        const int columns = terminalColumns(STDOUT_FILENO);
        plainLines = options.plain || !terminalTakesScreen(std::getenv("TERM"), columns);
        if (!plainLines && options.columns != 0 && columns > 0 && columns < options.columns) {
            return reportUsageError(usageError("--columns=" + std::to_string(options.columns) +
                                               " needs a terminal of that width; this one has " +
                                               std::to_string(columns) + " columns"));
        }
        if (options.columns == 0) width = rowWidthFor(columns);
    }

    // The report's place is tried before the first question, and before the
    // transcript empties its file.
    ReportOutput report;
    if (!options.reportPath.empty()) {
        report.stream = streamNamed(options.reportPath);
        if (report.stream < 0) {
            if (const std::string failure = report.file.open(options.reportPath);
                !failure.empty()) {
                return reportFileFailure("report", options.reportPath, failure);
            }
        }
    }
    Transcript transcript;
    if (!options.transcriptPath.empty()) {
        if (const int error = transcript.open(options.transcriptPath); error != 0) {
            return reportFileFailure("transcript", options.transcriptPath, std::strerror(error));
        }
    }

    ignoreWriteSignals();
    // Without the notes the signals keep their default actions: the run
    // still ends, only without "*Break*" or putting the terminal back.
    const SignalNotes notes(
        onTerminal && !plainLines ? NotedSignals::Screen : NotedSignals::Interrupt,
        &RawMode::leaveActiveNow);

    Run run{options, options.answersPath.empty() ? nullptr : &answers, transcript, report, {}, {}};
    try {
        if (options.quiet) {
            runQuietly(run, width);
        } else if (!onTerminal) {
            runOnStreams(run, width);
        } else if (plainLines) {
            runOnPlainLines(run, width);
        } else {
            runOnTerminal(run, width);
        }
    } catch (const OutputFailure& failure) {
        if (run.readError != 0) return reportInputFailure(run.readError);
        return reportOutputFailure(failure);
    } catch (const TerminalSettingsFailure& failure) {
        return reportTerminalFailure(failure);
    }

    return finishRun(run, width);
}

}  // namespace

int main(int argc, char* argv[]) {
    lifeexp::holdClosedStandardDescriptors();
    // Memory that runs out ends the run as a failed write does: one line, and
    // the terminal, if one was set, left as it was found on the way out.
    try {
        return lifeexpMain(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("lifeexp: out of memory\n", stderr);
        return kFailureStatus;
    }
}
