// Whole runs in process: a small flow driven through runProgram, its keys
// read from a pipe by the stream key source and its screen written by the
// stream display. Every expected transcript is worked out from the rules of
// the row model, the line editor and the end sequence.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "console/Console.h"
#include "frame/Frame.h"
#include "platform/ByteSink.h"
#include "platform/SignalNotes.h"
#include "platform/StreamDisplay.h"
#include "platform/StreamKeySource.h"
#include "stop/RunStop.h"
#include "support/RecordingSink.h"
#include "support/ScriptFlow.h"

namespace lifeexp {
using namespace std::string_literals;
namespace {

using testing::RecordingSink;
using testing::ScriptFlow;
using Body = ScriptFlow::Body;

// The bytes the run writes for `input`, which is all sent before the run
// starts and followed by the end of input.
std::string transcript(const std::string& input, Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_LT(input.size(), 65536u);  // fits the pipe: written before anything reads
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    close(fds[1]);
    StreamKeySource keys(fds[0]);
    RecordingSink sink;
    StreamDisplay display(sink);
    Console console(display, keys);
    ScriptFlow flow(std::move(body));
    runProgram(console, flow);
    close(fds[0]);
    return sink.text();
}

// The writes of the run as the program wires its streams: output held at key
// waits, shown when the key source is about to wait for input.
std::vector<std::string> heldWrites(const std::string& input, Body body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    EXPECT_LT(input.size(), 65536u);
    EXPECT_EQ(write(fds[1], input.data(), input.size()), static_cast<ssize_t>(input.size()));
    RecordingSink sink;
    StreamDisplay display(sink);
    display.holdAtKeyWaits();
    // The input ends when the run has read it all: the writer closes at the
    // first wait, which shows what is held first.
    StreamKeySource keys(fds[0], [&] {
        display.showHeld();
        if (fds[1] != -1) close(fds[1]);
        fds[1] = -1;
    });
    Console console(display, keys);
    ScriptFlow flow(std::move(body));
    runProgram(console, flow);
    close(fds[0]);
    if (fds[1] != -1) close(fds[1]);
    return sink.writes;
}

std::string rep(int n, char c) { return std::string(static_cast<std::size_t>(n), c); }

// Asks with prompt "Q" and shows the answer in brackets on its own row.
void askAndShow(Console& console, const std::string& prompt = "Q") {
    const std::string answer = console.askText(prompt);
    console.writeText("[" + answer + "]");
    console.printNewLine();
}

Real integer(int n) { return Real::fromInteger(n); }

TEST(StreamTranscript, FitTestOfTextAndNumberItems) {
    const std::string out = transcript("", [](Console& c, int&) {
        c.printText(rep(74, 'x'));
        c.printNumber(integer(1000));  // 5 + 1 fit exactly in columns 75 to 80
        c.printNewLine();
        c.printText(rep(75, 'x'));
        c.printNumber(integer(1000));  // one too long: the row ends first
        c.printNewLine();
        c.printText(rep(78, 'y'));
        c.printText("ab");
        c.printNewLine();
        c.printText(rep(100, 'z'));  // from column 1: runs on, no empty row before
        c.printNewLine();
        c.printText(rep(76, 'w'));
        c.printText("hello");
        c.printNewLine();
        c.printText(rep(79, 'e'));
        c.printText("");  // never ends a row
        c.printText("f");
        c.printNumber(integer(-5));
        c.printNewLine();
    });
    EXPECT_EQ(out, rep(74, 'x') + " 1000 \n\n" +      //
                       rep(75, 'x') + "\n 1000 \n" +  //
                       rep(78, 'y') + "ab\n\n" +      //
                       rep(80, 'z') + "\n" + rep(20, 'z') + "\n" + rep(76, 'w') + "\nhello\n" +
                       rep(79, 'e') + "f\n-5 \n" +  //
                       "\n");                       // the normal end's new line
}

TEST(StreamTranscript, TabCharacterStopsAndPrintTab) {
    const std::string out = transcript("", [](Console& c, int&) {
        c.printText("PART I:\tHEREDITY");
        c.printNewLine();
        c.printText("PART III:\tX");
        c.printNewLine();
        c.printText("\tT");
        c.printNewLine();
        c.printText(rep(79, 'a'));
        c.writeChar(9);  // in the last column: one blank, which ends the row
        c.writeText("b");
        c.printNewLine();
        c.printTab(10);
        c.printText("t");
        c.printNewLine();
        c.printText(rep(9, 'c'));
        c.printTab(10);  // already there: nothing
        c.printText("t");
        c.printNewLine();
        c.printText(rep(12, 'd'));
        c.printTab(10);  // past it: on the next row
        c.printText("t");
        c.printTab(95);  // 94 modulo 80: column 15
        c.printText("u");
        c.printTab(81);  // as column 1: ends the row
        c.printText("v");
        c.printNewLine();
    });
    EXPECT_EQ(out,
              "PART I: HEREDITY\n"
              "PART III:       X\n"
              "        T\n" +
                  rep(79, 'a') + " \nb\n" + rep(9, ' ') + "t\n" + rep(9, 'c') + "t\n" +
                  rep(12, 'd') + "\n" + rep(9, ' ') + "t    u\nv\n\n");
}

TEST(StreamTranscript, PromptAndEchoWrapAtTheRightEdge) {
    const std::string out = transcript("hi\nabc\n", [](Console& c, int&) {
        askAndShow(c, rep(85, 'P'));  // the prompt takes no fit test
        c.printText("abc");
        askAndShow(c, rep(75, 'R'));  // "? " ends at column 80: the entry starts below
    });
    EXPECT_EQ(out, rep(80, 'P') + "\n" + rep(5, 'P') + "? hi\n[hi]\n" +  //
                       "abc" + rep(75, 'R') + "? \nabc\n[abc]\n\n");
}

TEST(StreamTranscript, RefusedAnswersAndOverflow) {
    const std::string out = transcript(
        "forty\n1E40\n4\x0b\x00\xff"
        "2\n"
        "yes, no\n\"yes, no\"\n  \"yes\"   \n\"a b  \nye\"s\n\"ye\"s\n\n"s,
        [](Console& c, int&) {
            c.printNumber(c.askNumber("What is your age in years"));
            c.printNewLine();
            for (int i = 0; i < 5; ++i) askAndShow(c);
        });
    EXPECT_EQ(out,
              "What is your age in years? forty\n"
              "?Redo from start\n"
              "What is your age in years? 1E40\n"
              "Overflow\n"
              "?Redo from start\n"
              "What is your age in years? 42\n"  // Home, 0 and FF refused: nothing entered
              " 42 \n"
              "Q? yes, no\n"
              "?Redo from start\n"
              "Q? \"yes, no\"\n"
              "[yes, no]\n"
              "Q?   \"yes\"   \n"
              "[yes]\n"
              "Q? \"a b  \n"
              "[a b  ]\n"
              "Q? ye\"s\n"
              "[ye\"s]\n"
              "Q? \"ye\"s\n"
              "?Redo from start\n"
              "Q? \n"
              "[]\n"
              "\n");
}

TEST(StreamTranscript, EditingKeysShowTheFinalLine) {
    const struct {
        const char* what;
        std::string keys;
        std::string rows;  // what the entry's row shows after "Q? "
        std::string line;
    } cases[] = {
        {"Backspace blanks the freed cell", "abc\b\bX\r", "aX ", "aX"},
        {"Backspace at the start", "\ba\r", "a", "a"},
        {"Del in the middle", "abc\x1d\x1d\x7f\r", "ac ", "ac"},
        {"Del at the end", "ab\x7f\r", "ab", "ab"},
        {"Ctrl-End, then End", "hello\x1d\x1d\x1d\x05y\x1d\x1d\x0e!\r", "hey! ", "hey!"},
        {"Esc erases and starts afresh", "wrong\x1bok\r", "ok   ", "ok"},
        {"Ins inserts",
         "ac\x1d\x12"
         "b\r",
         "abc", "abc"},
        {"Ins twice overwrites",
         "ac\x1d\x12\x12"
         "b\r",
         "ab", "ab"},
        {"insert stays on while typing",
         "ad\x1d\x12"
         "bc\r",
         "abcd", "abcd"},
        {"Right switches insert off",
         "ace\x1d\x1d\x12"
         "b\x1c"
         "d\r",
         "abcd", "abcd"},
        {"Enter in the middle takes the whole line", "abc\x1d\x1d\r", "abc", "abc"},
        {"Tab: blanks to columns 8 and 16", "\tx\ty\r", "    x       y", "x       y"},
        {"typed symbols are glyphs, never acting", "\xE2\x99\xAA\xC3\xA9\x01\x07\r", "♪é☺•", ""},
    };
    for (const auto& c : cases) {
        std::string line;
        const std::string out =
            transcript(c.keys, [&line](Console& console, int&) { line = console.askText("Q"); });
        EXPECT_EQ(out, "Q? " + c.rows + "\n\n") << c.what;
        if (c.line.empty()) {
            EXPECT_EQ(line, "\x0d\x82\x01\x07") << c.what;
        } else {
            EXPECT_EQ(line, c.line) << c.what;
        }
    }
}

TEST(StreamTranscript, LeftAndRightAcrossTheRowBoundary) {
    // "? " ends in column 78: a and b fill the row, c and d go on below. Left
    // three times goes back to b on the row above; X overwrites it, Right
    // passes c, Y overwrites d. The second run does the same on the bottom
    // row, where the entry scrolls the text area.
    const std::string keys = "abcd\x1d\x1d\x1dX\x1cY\r";
    const std::string rows = rep(76, 'P') + "? aX\ncY\n[aXcY]\n\n";
    EXPECT_EQ(transcript(keys, [](Console& c, int&) { askAndShow(c, rep(76, 'P')); }), rows);
    EXPECT_EQ(transcript(keys,
                         [](Console& c, int&) {
                             for (int i = 0; i < 23; ++i) c.printNewLine();
                             askAndShow(c, rep(76, 'P'));
                         }),
              rep(23, '\n') + rows);
}

TEST(StreamTranscript, LineLimitOf255) {
    // 3 + 255 cells: 77, 80, 80 and 18 on the rows. The 256th a is refused;
    // so is an insert into the full line; an overwrite is not.
    const std::string keys = rep(256, 'a') +
                             "\x1d\x12"
                             "c\x12"
                             "b\r";
    const std::string out = transcript(keys, [](Console& c, int&) {
        const std::string line = c.askText("Q");
        c.printNumber(integer(static_cast<int>(line.size())));
        c.writeText(line.substr(250));
        c.printNewLine();
    });
    EXPECT_EQ(out, "Q? " + rep(77, 'a') + "\n" + rep(80, 'a') + "\n" + rep(80, 'a') + "\n" +
                       rep(17, 'a') + "b\n 255 aaaab\n\n");
}

TEST(StreamTranscript, TabRefusedWhenTheLineWouldReach255) {
    // "QQQQQQ? " is 8 wide. After 246 characters the cursor is in column 15:
    // Tab enters 1 blank (247). From column 16 it would enter 8: 255, refused.
    const std::string keys = rep(246, 'a') + "\t\tx\r";
    const std::string out = transcript(keys, [](Console& c, int&) {
        c.printNumber(integer(static_cast<int>(c.askText("QQQQQQ").size())));
        c.printNewLine();
    });
    EXPECT_EQ(out, "QQQQQQ? " + rep(72, 'a') + "\n" + rep(80, 'a') + "\n" + rep(80, 'a') + "\n" +
                       rep(14, 'a') + " x\n 248 \n\n");
}

TEST(StreamTranscript, EachWayOfEnding) {
    const struct {
        const char* what;
        std::string input;
        Body body;
        std::string out;
    } cases[] = {
        {"normal end in an open row", "", [](Console& c, int&) { c.printText("done"); }, "done\n"},
        {"normal end at column 1", "",
         [](Console& c, int&) {
             c.printText("done");
             c.printNewLine();
         },
         "done\n\n"},
        {"run-time stop in a printed row", "",
         [](Console& c, int& line) {
             line = 180;
             c.printText("x");
             throw RunStop{StopCode::IllegalFunctionCall};
         },
         "x\nIllegal function call in line 180\n\n"},
        {"run-time stop after an answer", "m\n",
         [](Console& c, int& line) {
             line = 2050;
             c.askText("Sex");
             throw RunStop{StopCode::Overflow};
         },
         "Sex? m\n\nOverflow in line 2050\n\n"},
        {"a code without a message", "",
         [](Console&, int& line) {
             line = 7;
             throw RunStop{static_cast<StopCode>(99)};
         },
         "\nUnprintable error in line 7\n\n"},
        {"Ctrl-C with characters typed",
         "ab\x03"
         "cd\n",
         [](Console& c, int&) { askAndShow(c); }, "Q? ab\n*Break*\n"},
        {"end of input at a prompt", "", [](Console& c, int&) { askAndShow(c); }, "Q? \n*Break*\n"},
        {"end of input in a typed line, then at the next prompt", "abc",
         [](Console& c, int&) {
             askAndShow(c);
             askAndShow(c);
         },
         "Q? abc\n[abc]\nQ? \n*Break*\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(transcript(c.input, c.body), c.out) << c.what;
}

TEST(StreamTranscript, InterruptDuringOutputStopsAtTheNextPrompt) {
    const SignalNotes notes(NotedSignals::Interrupt);
    ASSERT_TRUE(notes.installed());
    const std::string out = transcript("yes\n", [](Console& c, int&) {
        c.printText("text");
        raise(SIGINT);
        c.printText(" goes on");
        c.printNewLine();
        askAndShow(c);
    });
    EXPECT_EQ(out, "text goes on\nQ? \n*Break*\n");
}

// Input sent ahead is answered in one write, with the bytes of a run that
// shows each prompt as it waits; a refused answer changes nothing of that.
TEST(StreamTranscript, InputSentAheadIsAnsweredInOneWrite) {
    const std::string input = "x\nforty\n42\n";
    const Body body = [](Console& c, int&) {
        askAndShow(c);
        c.askNumber("Age");
    };
    const std::vector<std::string> writes = heldWrites(input, body);
    EXPECT_EQ(writes.size(), 1u);
    std::string joined;
    for (const std::string& w : writes) joined += w;
    EXPECT_EQ(joined, transcript(input, body));
}

}  // namespace
}  // namespace lifeexp
