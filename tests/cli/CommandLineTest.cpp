// The command-line parser: every option and its value, each usage error's
// two lines, where --help and --version stop the reading, `--` and operands.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "support/ArgumentVector.h"

namespace lifeexp {
namespace {

// Runs the parser on "lifeexp" followed by `arguments`, as main would.
CommandLine parse(std::vector<std::string> arguments) {
    // The vector ends with this function, while the tests read the result afterwards, so the
    // result must hold its own copies of paths and messages.
    testing::ArgumentVector argv(std::move(arguments));
    return parseCommandLine(argv.argc(), argv.argv());
}

// The expected options are complete, not just the ones named by the arguments, so an option that
// turns on another by mistake fails too.
struct Accepted {
    std::vector<std::string> arguments;
    Options expected;
};

// Starts from the defaults, so a case states just what its arguments change. A plain function
// pointer is enough because the lambdas in the table capture nothing.
Options with(void (*set)(Options&)) {
    Options options;
    set(options);
    return options;
}

// Used for failure messages only; the comparison itself is the == of Options. A field missing here
// could make a failed case print two equal lines, so a new option belongs here as well.
std::string describe(const Options& o) {
    return "command " + std::to_string(static_cast<int>(o.command)) + ", columns " +
           std::to_string(o.columns) + ", plain " + std::to_string(o.plain) + ", transcript [" +
           o.transcriptPath + "], report [" + o.reportPath + "], answers [" + o.answersPath +
           "], strict " + std::to_string(o.strict) + ", summary " + std::to_string(o.summary) +
           ", quiet " + std::to_string(o.quiet) + ", batch [" + o.batchPath + "]";
}

TEST(CommandLine, EveryOptionAndItsValue) {
    // A value may follow "=" or be the next argument, and the next argument is taken whatever it
    // looks like: after --answers, "--strict" is a file name and leaves strict off.
    const Accepted cases[] = {
        {{}, Options{}},
        {{"-h"}, with([](Options& o) { o.command = Command::Help; })},
        {{"--help"}, with([](Options& o) { o.command = Command::Help; })},
        {{"--version"}, with([](Options& o) { o.command = Command::Version; })},
        {{"--questions"}, with([](Options& o) { o.command = Command::Questions; })},
        {{"--questions", "--questions"}, with([](Options& o) { o.command = Command::Questions; })},
        {{"--questions", "--help"}, with([](Options& o) { o.command = Command::Help; })},
        {{"--questions=json"}, with([](Options& o) { o.command = Command::QuestionsJson; })},
        {{"--questions=json", "--questions"},
         with([](Options& o) { o.command = Command::Questions; })},
        {{"--columns=40"}, with([](Options& o) { o.columns = 40; })},
        {{"--columns", "80"}, with([](Options& o) { o.columns = 80; })},
        {{"--plain"}, with([](Options& o) { o.plain = true; })},
        {{"--transcript=run.txt"}, with([](Options& o) { o.transcriptPath = "run.txt"; })},
        {{"--transcript", "a b"}, with([](Options& o) { o.transcriptPath = "a b"; })},
        {{"--report=r.json"}, with([](Options& o) { o.reportPath = "r.json"; })},
        {{"--report", "-"}, with([](Options& o) { o.reportPath = "-"; })},
        {{"--answers=a.txt"}, with([](Options& o) { o.answersPath = "a.txt"; })},
        {{"--answers", "--strict"}, with([](Options& o) { o.answersPath = "--strict"; })},
        {{"--strict"}, with([](Options& o) { o.strict = true; })},
        {{"--summary"}, with([](Options& o) { o.summary = true; })},
        {{"-q"}, with([](Options& o) { o.quiet = true; })},
        {{"--quiet"}, with([](Options& o) { o.quiet = true; })},
        {{"-qh"}, with([](Options& o) {
             // Short options in one group are read from left to right, so q has taken effect by
             // the time h stops the reading.
             o.quiet = true;
             o.command = Command::Help;
         })},
        {{"--batch=t.csv"}, with([](Options& o) { o.batchPath = "t.csv"; })},
        {{"--strict", "--batch", "-"}, with([](Options& o) {
             // As a separate argument "-" is the value of --batch, not an operand, and --strict is
             // the one option of a run that may stand beside it.
             o.strict = true;
             o.batchPath = "-";
         })},
        {{"-q", "--summary", "--transcript=t"}, with([](Options& o) {
             // The transcript is what makes this pair acceptable: -q with --summary alone is
             // refused in the table of errors.
             o.quiet = true;
             o.summary = true;
             o.transcriptPath = "t";
         })},
        // Unambiguous abbreviations are the long option.
        {{"--col=40", "--sum", "--str"}, with([](Options& o) {
             // Each of these begins just one long option. The shorter --s does not, since --strict
             // and --summary both begin with it, and is refused.
             o.columns = 40;
             o.summary = true;
             o.strict = true;
         })},
        // A later value of the same option replaces the earlier one.
        {{"--columns=40", "--columns=80"}, with([](Options& o) { o.columns = 80; })},
        {{"--strict", "--"}, with([](Options& o) { o.strict = true; })},
        // --help and --version act where they stand; the rest is not read.
        {{"--help", "--columns=60", "answers.txt"},
         with([](Options& o) { o.command = Command::Help; })},
        {{"--strict", "--version", "--bogus"}, with([](Options& o) {
             // What stands before --version is kept, so strict is on in the result; --bogus after
             // it is not read and gives no error.
             o.strict = true;
             o.command = Command::Version;
         })},
        {{"--version", "--help"}, with([](Options& o) { o.command = Command::Version; })},
        {{"-hx"}, with([](Options& o) { o.command = Command::Help; })},
    };
    for (const Accepted& c : cases) {
        const CommandLine result = parse(c.arguments);
        std::string arguments;
        // The brackets keep the arguments apart in a message: --transcript and "a b" show as
        // [--transcript] [a b], and an empty argument as [].
        for (const std::string& a : c.arguments) arguments += " [" + a + "]";
        // The text after << is evaluated only when the expectation fails, that is, when there is
        // an error to take the problem from.
        EXPECT_FALSE(result.error) << arguments << ": " << result.error->problem;
        EXPECT_TRUE(result.options == c.expected)
            << arguments << "\n  expected " << describe(c.expected) << "\n  actual   "
            << describe(result.options);
    }
}

// Both lines are compared whole, so any change to the wording of a message has to be made here
// too.
struct Refused {
    std::vector<std::string> arguments;
    std::string problem;
    std::string hint;
};

// The second line for every refusal except that of an operand, which shows a command instead.
const std::string kHint(kHelpHint);

TEST(CommandLine, EachUsageErrorNamesItsProblemAndGivesAHint) {
    // A problem names the option by its full long form even when it was typed short or
    // abbreviated: -q is reported as '--quiet' and --col=080 as '--columns'. The value is compared
    // as text, so 080 is refused though it equals 80. Where several options clash with --batch or
    // --questions, the first of them on the line is named: --strict, not --answers, in
    // "--questions --strict --answers=a".
    const Refused cases[] = {
        {{"--bogus"}, "unrecognized option '--bogus'", kHint},
        {{"--bogus=1"}, "unrecognized option '--bogus=1'", kHint},
        {{"-x"}, "invalid option -- 'x'", kHint},
        {{"-c40"}, "invalid option -- 'c'", kHint},
        {{"--s"}, "option '--s' is ambiguous; possibilities: '--strict' '--summary'", kHint},
        {{"--columns"}, "option '--columns' requires an argument", kHint},
        {{"--report"}, "option '--report' requires an argument", kHint},
        {{"--transcript"}, "option '--transcript' requires an argument", kHint},
        {{"--answers"}, "option '--answers' requires an argument", kHint},
        {{"--help=yes"}, "option '--help' doesn't allow an argument", kHint},
        {{"--strict=1"}, "option '--strict' doesn't allow an argument", kHint},
        {{"--quiet=1"}, "option '--quiet' doesn't allow an argument", kHint},
        {{"-q", "--summary"},
         "option '--summary' shows nothing with '--quiet' unless '--transcript' is given",
         kHint},
        {{"--batch"}, "option '--batch' requires an argument", kHint},
        {{"--batch="}, "option '--batch' needs a file name", kHint},
        {{"--batch=t", "--columns=80", "-q"},
         "option '--columns' does not go with '--batch' (only '--strict' does)",
         kHint},
        {{"-q", "--batch=t"},
         "option '--quiet' does not go with '--batch' (only '--strict' does)",
         kHint},
        {{"--columns=60"}, "invalid argument '60' for '--columns' (40 or 80)", kHint},
        {{"--columns="}, "invalid argument '' for '--columns' (40 or 80)", kHint},
        {{"--columns", "40x"}, "invalid argument '40x' for '--columns' (40 or 80)", kHint},
        {{"--col=080"}, "invalid argument '080' for '--columns' (40 or 80)", kHint},
        {{"--report="}, "option '--report' needs a file name", kHint},
        {{"--answers="}, "option '--answers' needs a file name", kHint},
        {{"--transcript="}, "option '--transcript' needs a file name", kHint},
        {{"--transcript=-"},
         "option '--transcript' needs a file name; '-' would be the run's own output",
         kHint},
        // An operand: the hint shows how a file's lines are typed as answers.
        {{"answers.txt"},
         "extra operand 'answers.txt'",
         "To type the lines of a file as answers: lifeexp < answers.txt"},
        {{"-"}, "extra operand '-'", "To type the lines of a file as answers: lifeexp < -"},
        {{"--", "--help"},
         "extra operand '--help'",
         "To type the lines of a file as answers: lifeexp < --help"},
        {{"my answers"},
         "extra operand 'my answers'",
         "To type the lines of a file as answers: lifeexp < 'my answers'"},
        // Text that would act on a terminal is shown as "?", and not offered as a command.
        {{"a\x1b[2Jb"},
         "extra operand 'a?[2Jb'",
         "To type the lines of a file as answers: lifeexp < FILE"},
        {{"--\x07x"}, "unrecognized option '--?x'", kHint},
        {{"it's"},
         "extra operand 'it's'",
         "To type the lines of a file as answers: lifeexp < FILE"},
        // The first operand ends the options: what follows is not an option.
        {{"answers.txt", "--help"},
         "extra operand 'answers.txt'",
         "To type the lines of a file as answers: lifeexp < answers.txt"},
        // --questions runs nothing: an option of a run beside it, before or
        // after, would be ignored.
        {{"--questions", "--report=r.json"},
         "option '--questions' runs nothing; '--report' is an option of a run",
         kHint},
        {{"--summary", "--questions"},
         "option '--questions' runs nothing; '--summary' is an option of a run",
         kHint},
        {{"--questions", "--strict", "--answers=a"},
         "option '--questions' runs nothing; '--strict' is an option of a run",
         kHint},
        {{"--transcript=t", "--questions"},
         "option '--questions' runs nothing; '--transcript' is an option of a run",
         kHint},
        {{"--questions", "--columns=40"},
         "option '--questions' runs nothing; '--columns' is an option of a run",
         kHint},
        {{"--questions=json", "--summary"},
         "option '--questions' runs nothing; '--summary' is an option of a run",
         kHint},
        {{"--questions=xml"}, "invalid argument 'xml' for '--questions' (json, or none)", kHint},
        {{"--questions="}, "invalid argument '' for '--questions' (json, or none)", kHint},
        {{"--questions", "json"},
         "extra operand 'json'",
         "To type the lines of a file as answers: lifeexp < json"},
        {{"--plain", "--questions", "--questions"},
         "option '--questions' runs nothing; '--plain' is an option of a run",
         kHint},
        // The first problem is the one reported.
        {{"--columns=50", "--bogus"}, "invalid argument '50' for '--columns' (40 or 80)", kHint},
        {{"--strict", "--bogus", "--help"}, "unrecognized option '--bogus'", kHint},
    };
    for (const Refused& c : cases) {
        const CommandLine result = parse(c.arguments);
        std::string arguments;
        for (const std::string& a : c.arguments) arguments += " [" + a + "]";
        // This has to be an ASSERT: the next two lines read through error, which holds nothing
        // when the arguments were accepted. The price is that the first such case ends the test
        // and later ones are not tried.
        ASSERT_TRUE(result.error) << arguments;
        EXPECT_EQ(result.error->problem, c.problem) << arguments;
        EXPECT_EQ(result.error->hint, c.hint) << arguments;
    }
}

TEST(CommandLine, ASecondParseStartsAfresh) {
    // getopt keeps its place between calls; each parse must start from the
    // beginning, also after one that stopped inside a group of short options.
    EXPECT_TRUE(parse({"-hx"}).options.command == Command::Help);
    // The parse before this one stopped at h with x still unread, and this one ends in an error.
    // Neither may leave anything behind for the two that follow.
    EXPECT_TRUE(parse({"-x"}).error);
    // This is the check that would show a leftover: an x still waiting from an earlier group would
    // be met before --columns.
    EXPECT_EQ(parse({"--columns=40"}).options.columns, 40);
    // No arguments at all are valid, and the earlier error must not come back.
    EXPECT_FALSE(parse({}).error);
}

TEST(CommandLine, HelpEndsWithAnExampleThenOnlyTheLinksThatAreSet) {
    constexpr std::string_view kExample =
        "Example: the answers from a file, one a line, and only the final estimate:\n"
        "  lifeexp --quiet < answers.txt\n";
    // The links are given in the order bug address, home page. Each has its own line, and one
    // blank line sets them off from the example, whether one or both are there.
    const struct {
        SupportLinks links;
        std::string_view after;  // what follows the example
    } cases[] = {
        {{"", ""}, ""},
        {{"bugs@example.org", ""}, "\nReport bugs to: bugs@example.org\n"},
        {{"", "https://example.org/lifeexp"},
         "\nlifeexp home page: <https://example.org/lifeexp>\n"},
        {{"https://example.org/issues", "https://example.org/"},
         "\nReport bugs to: https://example.org/issues\n"
         "lifeexp home page: <https://example.org/>\n"},
    };
    for (const auto& c : cases) {
        const std::string text = usageText(c.links);
        const std::string expectedEnd = std::string(kExample) + std::string(c.after);
        // The sizes are unsigned: were the text shorter than the expected end, the subtraction
        // below would wrap to a huge position and substr would throw.
        ASSERT_GE(text.size(), expectedEnd.size());
        // Comparing the tail, not searching for it, also proves that nothing comes after the
        // links, or after the example when there are none.
        EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd)
            << c.links.bugAddress << " " << c.links.homepage;
        // One blank line between the text before the example and the example.
        const std::size_t at = text.size() - expectedEnd.size();
        // The three characters from at - 2 are the end of the last line, the empty line and the E
        // of "Example".
        EXPECT_EQ(text.substr(at - 2, 3), "\n\nE");
        // A line end here as well would mean a second blank line. For a text ending
        // "run.\n\nExample", at - 3 is the full stop, and the check holds.
        EXPECT_NE(text[at - 3], '\n');
    }
}

}  // namespace
}  // namespace lifeexp
