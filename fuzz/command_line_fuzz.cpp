// The command-line parser on arbitrary argument vectors, against a model of
// the options as --help documents them.
//
// Input: the arguments after "lifeexp", separated by byte 0 (at most 32).
//
// Invariants: the parser accepts exactly what the model accepts, with the
// same options (long options by name or unambiguous prefix, "=VALUE" or the
// next argument as a value, --help and --version ending the reading where
// they stand, `--` ending the options, the first operand an error); a usage
// error has a problem and a hint, each one line of valid UTF-8 with no
// control character (it goes to the user's terminal); a second parse, after
// one that left getopt in the middle of a cluster, gives the same result.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/CommandLine.h"
#include "support/ArgumentVector.h"
#include "support/ShowableText.h"

namespace {

using namespace lifeexp;

[[noreturn]] void fail(const char* what, const std::vector<std::string>& arguments) {
    std::fprintf(stderr, "command_line_fuzz: %s\narguments:", what);
    for (const std::string& a : arguments) std::fprintf(stderr, " [%s]", a.c_str());
    std::fprintf(stderr, "\n");
    std::abort();
}

CommandLine parse(std::vector<std::string> arguments) {
    testing::ArgumentVector argv(std::move(arguments));
    return parseCommandLine(argv.argc(), argv.argv());
}

// The model.

enum class Takes { Nothing, Value };

struct LongOption {
    std::string_view name;
    Takes takes;
};

constexpr LongOption kOptions[] = {
    {"help", Takes::Nothing},    {"version", Takes::Nothing},  {"columns", Takes::Value},
    {"plain", Takes::Nothing},   {"transcript", Takes::Value}, {"report", Takes::Value},
    {"strict", Takes::Nothing},  {"answers", Takes::Value},    {"questions", Takes::Nothing},
    {"summary", Takes::Nothing}, {"quiet", Takes::Nothing},    {"batch", Takes::Value},
};

// The option a typed name stands for: the one of that name, else the only
// one it begins; nothing when none or several.
const LongOption* lookUp(std::string_view typed) {
    const LongOption* found = nullptr;
    int prefixOf = 0;
    for (const LongOption& o : kOptions) {
        if (o.name == typed) return &o;
        if (o.name.starts_with(typed)) {
            found = &o;
            ++prefixOf;
        }
    }
    return prefixOf == 1 ? found : nullptr;
}

// Sets what one accepted long option sets; false for a bad value.
bool set(Options& options, std::string_view name, const std::string& value) {
    if (name == "columns") {
        if (value != "40" && value != "80") return false;
        options.columns = value == "40" ? 40 : 80;
    } else if (name == "plain") {
        options.plain = true;
    } else if (name == "transcript") {
        if (value.empty() || value == "-") return false;
        options.transcriptPath = value;
    } else if (name == "report") {
        if (value.empty()) return false;
        options.reportPath = value;
    } else if (name == "answers") {
        if (value.empty()) return false;
        options.answersPath = value;
    } else if (name == "strict") {
        options.strict = true;
    } else if (name == "questions") {
        options.command = Command::Questions;
    } else if (name == "summary") {
        options.summary = true;
    } else if (name == "quiet") {
        options.quiet = true;
    } else if (name == "batch") {
        if (value.empty()) return false;
        options.batchPath = value;
    }
    return true;
}

// The options, or nothing for a usage error.
std::optional<Options> model(const std::vector<std::string>& arguments) {
    Options options;
    bool runOption = false;    // one that shapes a run
    bool besideBatch = false;  // an option other than --batch and --strict
    std::size_t i = 0;
    while (i < arguments.size()) {
        const std::string& argument = arguments[i++];
        if (argument == "--") break;
        if (argument.size() < 2 || argument[0] != '-') return std::nullopt;  // an operand
        if (argument[1] != '-') {
            // A cluster of short options, -h and -q, which take no value;
            // -h ends the reading.
            for (const char c : std::string_view(argument).substr(1)) {
                if (c == 'h') {
                    options.command = Command::Help;
                    return options;
                }
                if (c != 'q') return std::nullopt;
                options.quiet = true;
                runOption = true;
                besideBatch = true;
            }
            continue;
        }
        const std::string_view body = std::string_view(argument).substr(2);
        const std::size_t equals = body.find('=');
        const LongOption* option = lookUp(body.substr(0, equals));
        if (option == nullptr) return std::nullopt;
        std::string value;
        if (option->takes == Takes::Nothing) {
            if (equals != std::string_view::npos) return std::nullopt;
        } else if (equals != std::string_view::npos) {
            value = body.substr(equals + 1);
        } else if (i < arguments.size()) {
            value = arguments[i++];
        } else {
            return std::nullopt;
        }
        if (option->name == "help" || option->name == "version") {
            options.command = option->name == "help" ? Command::Help : Command::Version;
            return options;
        }
        if (!set(options, option->name, value)) return std::nullopt;
        runOption = runOption || option->name != "questions";
        besideBatch = besideBatch || (option->name != "batch" && option->name != "strict");
    }
    if (i < arguments.size()) return std::nullopt;  // an operand after `--`
    // A batch runs each row on its own: only --strict goes with it.
    if (!options.batchPath.empty() && besideBatch) return std::nullopt;
    // --summary shows nowhere with --quiet but in a transcript.
    if (options.quiet && options.summary && options.transcriptPath.empty()) return std::nullopt;
    // --questions runs nothing, so an option of a run beside it is refused.
    if (options.command == Command::Questions && runOption) return std::nullopt;
    return options;
}

bool sameResult(const CommandLine& a, const CommandLine& b) {
    if (a.error.has_value() != b.error.has_value()) return false;
    if (a.error) return a.error->problem == b.error->problem && a.error->hint == b.error->hint;
    return a.options == b.options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> arguments(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] != 0) {
            arguments.back() += static_cast<char>(data[i]);
        } else if (arguments.size() < 32) {
            arguments.emplace_back();
        } else {
            break;
        }
    }
    if (size == 0) arguments.clear();

    const CommandLine result = parse(arguments);
    const std::optional<Options> expected = model(arguments);
    if (result.error.has_value() == expected.has_value()) {
        fail(result.error ? "a usage error where the model accepts"
                          : "accepted where the model refuses",
             arguments);
    }
    if (expected && !(result.options == *expected))
        fail("options other than the model's", arguments);
    if (result.error) {
        if (result.error->problem.empty() || result.error->hint.empty())
            fail("a usage error without its problem or hint", arguments);
        if (!testing::isShowableText(result.error->problem) ||
            !testing::isShowableText(result.error->hint))
            fail("a usage error that is not one line of showable text", arguments);
    }

    // "-hx" stops at -h with getopt's scan inside the cluster.
    (void)parse({"--strict", "-hx"});
    if (!sameResult(parse(arguments), result)) fail("a second parse differs", arguments);
    return 0;
}
