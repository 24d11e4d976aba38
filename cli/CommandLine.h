// The command line: GNU-style options read with getopt_long into a plain
// Options value, or the usage error that stops the program before it runs.
// Without options a run is exactly the questionnaire with no arguments.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace lifeexp {

// What the program is asked to do.
enum class Command {
    Run,            // the questionnaire
    Help,           // the usage text on standard output
    Version,        // "lifeexp X.Y.Z" on standard output
    Questions,      // every question with its id, name, condition and reading
    QuestionsJson,  // the same as one JSON object
};

struct Options {
    Command command = Command::Run;
    int columns = 0;  // 40 or 80; 0 when not given (the display chooses)
    bool plain = false;
    std::string transcriptPath;  // empty: no transcript
    std::string reportPath;      // empty: no report; "-": standard output
    std::string answersPath;     // empty: the answers come from standard input
    bool strict = false;
    bool summary = false;
    bool quiet = false;     // no screen: the final estimate alone on standard output
    std::string batchPath;  // empty: one run; else its respondents, "-": standard input

    friend bool operator==(const Options&, const Options&) = default;
};

// Whether an option reads what the run did (the questions asked, the lines
// typed, how it ended): the report, the summary, --strict's verdict, and the
// answers file, whose keys follow the question being asked, and --quiet's
// final estimate. Any other run keeps no record of itself.
inline bool readsTheRun(const Options& options) {
    return !options.reportPath.empty() || options.summary || options.strict ||
           !options.answersPath.empty() || options.quiet;
}

// One line naming the problem, and a hint line; both without "lifeexp: ".
struct UsageError {
    std::string problem;
    std::string hint;
};

struct CommandLine {
    Options options;
    std::optional<UsageError> error;
};

// Reads argv[1…argc−1]. --help and --version act where they stand: what
// follows them is not read. `--` ends the options; an operand is an error.
CommandLine parseCommandLine(int argc, char* argv[]);

// Where to report bugs and the program's home page; empty when not set.
struct SupportLinks {
    std::string_view bugAddress;
    std::string_view homepage;
};

// The links this build was configured with (LIFEEXP_BUG_ADDRESS,
// LIFEEXP_HOMEPAGE).
SupportLinks builtSupportLinks();

// The text of --help, ending in a newline: the options, the exit statuses,
// an example, and then each of the links that is set.
std::string usageText(const SupportLinks& links = builtSupportLinks());

// The text of --version: "lifeexp X.Y.Z", the copyright and the licence.
std::string versionText();

// The hint that follows every usage error but the operand's.
inline constexpr std::string_view kHelpHint = "Try 'lifeexp --help' for more information.";

// A usage error with that hint.
inline UsageError usageError(std::string problem) {
    return {std::move(problem), std::string(kHelpHint)};
}

}  // namespace lifeexp
