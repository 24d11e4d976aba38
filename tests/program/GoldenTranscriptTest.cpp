// Whole runs of the built program: each data/<name>.in is typed on standard
// input and standard output must equal data/<name>.out byte for byte, with
// exit status 0. A data/<name>.args holds the run's options, separated by
// blanks; without one the program runs with no arguments. The expected transcripts are written by
// hand from the questionnaire's rules. Each input also runs recorded (with a
// report beside it), which must show the same bytes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "questionnaire/OverflowLines.h"
#include "support/ReadFile.h"

namespace {

namespace fs = std::filesystem;
using lifeexp::testing::readFile;

constexpr auto kTimeout = std::chrono::seconds(20);

struct RunResult {
    std::string output;
    bool timedOut = false;
    int status = -1;  // as from waitpid
};

// The options of a run: the words of its .args file.
std::vector<std::string> argumentsOf(const fs::path& argsPath) {
    std::vector<std::string> arguments;
    std::ifstream in(argsPath);
    for (std::string word; in >> word;) arguments.push_back(word);
    return arguments;
}

// Runs the program with `arguments` and `inputPath` as standard input and
// collects standard output, killing it when it outlives the timeout.
RunResult runProgram(std::vector<std::string> arguments, const fs::path& inputPath) {
    RunResult result;
    arguments.insert(arguments.begin(), LIFEEXP_BINARY);
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return result;
    const pid_t child = fork();
    if (child == 0) {
        const int in = open(inputPath.c_str(), O_RDONLY);
        if (in < 0) _exit(126);
        dup2(in, STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        close(in);
        close(out[0]);
        close(out[1]);
        execv(LIFEEXP_BINARY, argv.data());
        _exit(127);
    }
    close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + kTimeout;
    char buffer[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd ready{out[0], POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t n = read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        result.output.append(buffer, static_cast<std::size_t>(n));
    }
    close(out[0]);
    waitpid(child, &result.status, 0);
    return result;
}

// The first line in which the two texts differ, for a readable failure.
std::string firstDifference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected), a(actual);
    std::string expectedLine, actualLine;
    for (int line = 1;; ++line) {
        const bool moreExpected = static_cast<bool>(std::getline(e, expectedLine));
        const bool moreActual = static_cast<bool>(std::getline(a, actualLine));
        if (!moreExpected && !moreActual) return "the texts differ only in a final newline";
        if (!moreExpected || !moreActual || expectedLine != actualLine) {
            return "line " + std::to_string(line) + ":\n  expected [" +
                   (moreExpected ? expectedLine : "<end>") + "]\n  actual   [" +
                   (moreActual ? actualLine : "<end>") + "]";
        }
    }
}

std::vector<std::string> transcriptNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(LIFEEXP_TEST_DATA)) {
        if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

class GoldenTranscript : public testing::TestWithParam<std::string> {};

TEST_P(GoldenTranscript, MatchesByteForByte) {
    const fs::path data(LIFEEXP_TEST_DATA);
    const fs::path expectedPath = data / (GetParam() + ".out");
    ASSERT_TRUE(fs::exists(expectedPath)) << expectedPath;
    const std::string expected = readFile(expectedPath);

    const RunResult run =
        runProgram(argumentsOf(data / (GetParam() + ".args")), data / (GetParam() + ".in"));

    ASSERT_FALSE(run.timedOut) << "the run did not end";
    ASSERT_TRUE(WIFEXITED(run.status)) << "status " << run.status;
    EXPECT_EQ(WEXITSTATUS(run.status), 0);
    EXPECT_TRUE(run.output == expected) << firstDifference(expected, run.output);
}

// A run keeps a record of what it did only for an option that reads it: the
// same input run with --report (written to a file, so that the screen is the
// run's alone) shows exactly what the run that keeps no record shows.
TEST_P(GoldenTranscript, RecordedRunShowsTheSameBytes) {
    const fs::path data(LIFEEXP_TEST_DATA);
    const fs::path input = data / (GetParam() + ".in");
    std::vector<std::string> arguments = argumentsOf(data / (GetParam() + ".args"));
    const RunResult unrecorded = runProgram(arguments, input);

    std::string directory = (fs::temp_directory_path() / "lifeexp-recorded-XXXXXX").string();
    ASSERT_NE(mkdtemp(directory.data()), nullptr);
    const fs::path report = fs::path(directory) / "report.json";
    arguments.push_back("--report=" + report.string());
    const RunResult recorded = runProgram(arguments, input);
    const bool reported = fs::exists(report) && fs::file_size(report) > 0;
    fs::remove_all(directory);

    ASSERT_FALSE(unrecorded.timedOut || recorded.timedOut) << "a run did not end";
    ASSERT_TRUE(reported) << "the recorded run wrote no report";
    EXPECT_EQ(recorded.status, unrecorded.status);
    EXPECT_TRUE(recorded.output == unrecorded.output)
        << firstDifference(unrecorded.output, recorded.output);
}

INSTANTIATE_TEST_SUITE_P(Runs, GoldenTranscript, testing::ValuesIn(transcriptNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

// The list of lines that can overflow, held against the runs: every line of it
// has a golden run that stops there, and no golden run stops at another line.
TEST(GoldenTranscriptStops, AreAtTheLinesThatCanOverflow) {
    constexpr std::string_view kStop = "\nOverflow in line ";
    std::set<int> stopLines;
    for (const std::string& name : transcriptNames()) {
        const std::string output = readFile(fs::path(LIFEEXP_TEST_DATA) / (name + ".out"));
        const std::size_t stop = output.rfind(kStop);
        if (stop == std::string::npos || !output.ends_with("\n\n")) continue;
        const std::string number = output.substr(stop + kStop.size());
        if (number.find_first_not_of("0123456789\n") != std::string::npos) continue;
        stopLines.insert(std::stoi(number));
    }
    EXPECT_EQ(stopLines, std::set<int>(lifeexp::kLinesThatCanOverflow.begin(),
                                       lifeexp::kLinesThatCanOverflow.end()));
}

}  // namespace
