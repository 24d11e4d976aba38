/*
 * Turns the words of the command line into an Options value or a single usage error, and builds
 * the help and version texts. parseCommandLine lets getopt_long scan argv and hands each accepted
 * option to apply, which stores it through setColumns and setPath; what getopt_long refuses is
 * worded by refusedOption instead. Conflicts between options are judged only after the scan, so
 * they do not depend on the order typed. The option table serves both the scan and the messages,
 * which look names up in it. getopt's global variables carry the state of the scan, so two parses
 * must not overlap.
 */
#include "cli/CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <cctype>

#include "Version.h"
#include "cli/Shown.h"

namespace lifeexp {

namespace {

// getopt_long's values for the options without a short form.
enum LongOnly : int {
    // Starts above every value a char can hold, so that no long-only option collides with 'h' or
    // 'q', or with the '?' and ':' that getopt_long returns for errors.
    kVersionOption = 256,
    kColumns,
    kPlain,
    kTranscript,
    kReport,
    kStrict,
    kAnswers,
    kQuestions,
    kSummary,
    kBatch,
};

// The null third field makes getopt_long return the fourth as its result rather than store it
// somewhere. 'h' and 'q' stand here too, so that the long and short spellings reach the same code.
// The row of zeros ends the table for getopt_long and for the loops below, which stop at the null
// name.
const option kLongOptions[] = {
    {"help", no_argument, nullptr, 'h'},
    {"quiet", no_argument, nullptr, 'q'},
    {"version", no_argument, nullptr, kVersionOption},
    {"columns", required_argument, nullptr, kColumns},
    {"plain", no_argument, nullptr, kPlain},
    {"transcript", required_argument, nullptr, kTranscript},
    {"report", required_argument, nullptr, kReport},
    {"strict", no_argument, nullptr, kStrict},
    {"answers", required_argument, nullptr, kAnswers},
    {"questions", optional_argument, nullptr, kQuestions},
    {"summary", no_argument, nullptr, kSummary},
    {"batch", required_argument, nullptr, kBatch},
    {nullptr, 0, nullptr, 0},
};

// "+": the first operand ends the options (no reordering of argv).
// ":": a missing argument is told apart from an unknown option.
constexpr const char* kShortOptions = "+:hq";

std::string quoted(std::string_view text) { return "'" + shownBytes(text) + "'"; }

// Looks the value up rather than echoing what was typed, so messages carry the full long name: -q
// is reported as "--quiet", and the abbreviation --tran as "--transcript".
std::string optionName(int value) {
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        if (o->val == value) return std::string("--") + o->name;
    }
    return "-" + std::string(1, static_cast<char>(value));
}

// The long options whose names begin with the one typed (up to any "=").
std::string possibilities(std::string_view typed) {
    // Needs `typed` to begin with "--", which refusedOption checks first. For "--qu=5" the "=" is
    // at 4, so 2 characters are kept: "qu". Without an "=", npos - 2 is still far beyond the end
    // and substr stops at the end of the text.
    const std::string_view name = typed.substr(2, typed.find('=') - 2);
    std::string list;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        if (std::string_view(o->name).starts_with(name))
            list += " '--" + std::string(o->name) + "'";
    }
    return list;
}

// The option text that getopt_long refused: what it has just stepped over.
UsageError refusedOption(std::string_view typed, int shortOption) {
    if (!typed.starts_with("--")) {
        return usageError("invalid option -- " +
                          quoted(std::string(1, static_cast<char>(shortOption))));
    }
    // A long option that takes no value but was given one, such as --plain=1, arrives with its own
    // value in optopt. An unknown or ambiguous long option leaves 0 there and goes on to the name
    // search below.
    if (shortOption != 0) {
        return usageError("option " + quoted(optionName(shortOption)) +
                          " doesn't allow an argument");
    }
    // getopt_long accepts an abbreviation that fits one option, so a match here means several fit:
    // "--qu" lists '--quiet' and '--questions', in table order. No match at all means the name is
    // unknown.
    const std::string matches = possibilities(typed);
    if (!matches.empty()) {
        return usageError("option " + quoted(typed) + " is ambiguous; possibilities:" + matches);
    }
    return usageError("unrecognized option " + quoted(typed));
}

UsageError extraOperand(std::string_view operand) {
    // The hint is a command to copy: the operand quoted for the shell when it
    // holds anything but the characters of a plain file name.
    const bool plain = !operand.empty() && std::all_of(operand.begin(), operand.end(), [](char c) {
        // The cast matters: isalnum is undefined for a negative char, which a byte above 127 can
        // be.
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("._-/+").find(c) != std::string_view::npos;
    });
    // Single quotes keep all else literal in a shell but cannot hold a single quote themselves,
    // and a name that shownBytes has to alter would no longer name the file when copied.
    const bool printable =
        shownBytes(operand) == operand && operand.find('\'') == std::string::npos;
    // So answers.txt stays bare, "my answers" becomes 'my answers', and "it's" gives the
    // placeholder FILE. An empty operand is not plain but is printable, and shows as ''.
    const std::string file = plain       ? std::string(operand)
                             : printable ? quoted(operand)
                                         : std::string("FILE");
    return {"extra operand " + quoted(operand),
            "To type the lines of a file as answers: lifeexp < " + file};
}

// Compares text, not numbers, so "080" or "80 " is refused and the field keeps its earlier value.
// The last of several valid --columns wins.
std::optional<UsageError> setColumns(Options& options, std::string_view value) {
    if (value == "40" || value == "80") {
        options.columns = value == "40" ? 40 : 80;
        return std::nullopt;
    }
    return usageError("invalid argument " + quoted(value) + " for '--columns' (40 or 80)");
}

std::optional<UsageError> setPath(std::string& path, int value, std::string_view text) {
    // An empty path in Options means that the option was not given, so accepting --report= would
    // silently drop the report.
    if (text.empty()) {
        return usageError("option " + quoted(optionName(value)) + " needs a file name");
    }
    path = text;
    return std::nullopt;
}

// Applies one option that getopt_long accepted; a bad value is an error.
std::optional<UsageError> apply(Options& options, int value, const char* argument) {
    switch (value) {
        case kColumns:
            return setColumns(options, argument);
        case kPlain:
            options.plain = true;
            return std::nullopt;
        case kTranscript:
            // Only the transcript refuses "-" here; --report and --batch store it, as their
            // standard stream.
            if (std::string_view(argument) == "-") {
                return usageError(
                    "option '--transcript' needs a file name; '-' would be the run's own output");
            }
            return setPath(options.transcriptPath, value, argument);
        case kReport:
            return setPath(options.reportPath, value, argument);
        case kStrict:
            options.strict = true;
            return std::nullopt;
        case kAnswers:
            return setPath(options.answersPath, value, argument);
        case kQuestions:
            // An optional argument is taken only when joined by "=": --questions json leaves
            // `argument` null here, and "json" is then refused as an operand.
            if (argument == nullptr) {
                options.command = Command::Questions;
            } else if (std::string_view(argument) == "json") {
                options.command = Command::QuestionsJson;
            } else {
                return usageError("invalid argument " + quoted(argument) +
                                  " for '--questions' (json, or none)");
            }
            return std::nullopt;
        case kSummary:
            options.summary = true;
            return std::nullopt;
        case 'q':
            options.quiet = true;
            return std::nullopt;
        case kBatch:
            return setPath(options.batchPath, value, argument);
    }
    // Reached only by an option that is in the table but has no case above; 'h' and kVersionOption
    // never get here, since parseCommandLine returns on them first.
    return usageError("unhandled option " + quoted(optionName(value)));
}

}  // namespace

CommandLine parseCommandLine(int argc, char* argv[]) {
    CommandLine result;
    Options& options = result.options;
    // The first option that shapes a run: --questions runs nothing, so one
    // beside it would be silently ignored.
    std::string runOption;
    // The first option beside which --batch cannot run: each row is a run of
    // its own, with no screen, transcript or report.
    std::string notForBatch;
    opterr = 0;  // the messages are ours
    // Setting 0 rather than 1 is a GNU extension that also resets getopt's hidden position and
    // rereads the leading "+" of the short options.
    optind = 0;  // a full restart of getopt's scan, also for a second call
    for (;;) {
        const int value = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr);
        // The scan ends at the end of argv, after "--", or at the first operand; optind then tells
        // whether an operand is left.
        if (value == -1) break;
        // Returns before the conflict checks, so --questions --plain --help still shows the help.
        // A bad value standing earlier has already ended the parse: --columns=50 --help is an
        // error, --help --columns=50 is not.
        if (value == 'h' || value == kVersionOption) {
            options.command = value == 'h' ? Command::Help : Command::Version;
            return result;
        }
        if (value == '?') {
            result.error = refusedOption(argv[optind - 1], optopt);
            return result;
        }
        // Arises only when the option is the last word. Otherwise getopt_long takes the next word
        // whatever it looks like: --report --plain writes a report to a file named "--plain".
        if (value == ':') {
            result.error =
                usageError("option " + quoted(optionName(optopt)) + " requires an argument");
            return result;
        }
        result.error = apply(options, value, optarg);
        if (result.error) return result;
        // Recorded only once the option has been applied without error. A new option counts as one
        // of a run, and as barred beside --batch, unless it is exempted in these two conditions.
        if (value != kQuestions && runOption.empty()) runOption = optionName(value);
        if (value != kBatch && value != kStrict && notForBatch.empty()) {
            notForBatch = optionName(value);
        }
    }
    // One error at most is reported, the first that fits. --questions with --batch=FILE is caught
    // by the second test, because --batch is itself a run option, and so never reaches the --batch
    // test.
    if (optind < argc) {
        result.error = extraOperand(argv[optind]);
    } else if ((options.command == Command::Questions ||
                options.command == Command::QuestionsJson) &&
               !runOption.empty()) {
        result.error = usageError("option '--questions' runs nothing; " + quoted(runOption) +
                                  " is an option of a run");
    } else if (!options.batchPath.empty() && !notForBatch.empty()) {
        result.error = usageError("option " + quoted(notForBatch) +
                                  " does not go with '--batch' (only '--strict' does)");
    } else if (options.quiet && options.summary && options.transcriptPath.empty()) {
        // The summary is part of the screen, which --quiet shows only in the
        // transcript.
        result.error = usageError(
            "option '--summary' shows nothing with '--quiet' unless '--transcript' is given");
    }
    return result;
}

SupportLinks builtSupportLinks() { return {kBugAddress, kHomepage}; }

// Written by hand, apart from the option table: a new option needs its row there, a case in apply
// and its lines here, with the descriptions starting in the same column.
std::string usageText(const SupportLinks& links) {
    std::string text =
        "Usage: lifeexp [OPTION]...\n"
        "Estimate your life expectancy from a questionnaire, on a terminal or with\n"
        "standard input and output as pipes.\n"
        "\n"
        "  -h, --help             show this help and exit\n"
        "      --version          show the version and exit\n"
        "      --columns=N        the row width: 40 or 80 (default: 80, or 40 on a\n"
        "                         terminal narrower than 80 columns)\n"
        "      --plain            on a terminal, plain lines: its own echo and\n"
        "                         erase, no cursor movement\n"
        "      --transcript=FILE  also write to FILE what a pipe would receive\n"
        "      --report=FILE      after the run, write a JSON report of it to FILE\n"
        "                         (- for standard output, after the run's output)\n"
        "      --summary          after the final estimate, a breakdown by section\n"
        "  -q, --quiet            no screen; only the final estimate on one line (or\n"
        "                         with --report=- only the report)\n"
        "      --strict           the first refused answer ends the run (status 3)\n"
        "      --answers=FILE     answers by question, QUESTION=ANSWER lines (id or name)\n"
        "      --questions[=json] list every question with its id and name, and exit\n"
        "      --batch=FILE       a run for each row of FILE (CSV with a header row of\n"
        "                         questions, or JSON Lines; - for standard input):\n"
        "                         a CSV row of results each on standard output\n"
        "\n"
        "Exit status: 0 for every end of a run; 1 when the output, the report or the\n"
        "transcript cannot be written; 2 for a usage error; with --strict, 3 for a\n"
        "refused answer, 4 when the input ends first, 5 for a run-time stop; with\n"
        "--batch, 6 when a row was bad.\n"
        "See lifeexp(1) for the answers file and the report.\n"
        "\n"
        "Example: the answers from a file, one a line, and only the final estimate:\n"
        "  lifeexp --quiet < answers.txt\n";
    // A link that the build left unset leaves no line behind, not even a
    // blank one.
    if (!links.bugAddress.empty() || !links.homepage.empty()) text += "\n";
    if (!links.bugAddress.empty())
        text += "Report bugs to: " + std::string(links.bugAddress) + "\n";
    if (!links.homepage.empty())
        text += "lifeexp home page: <" + std::string(links.homepage) + ">\n";
    return text;
}

// The leading std::string makes the first + a string concatenation; two bare character pointers
// could not be added.
std::string versionText() {
    return std::string("lifeexp ") + kVersion + "\n" + "Copyright (C) " + kCopyrightYear + " " +
           kCopyrightHolder + "\n" +
           "License MIT: <https://opensource.org/licenses/MIT>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace lifeexp
