/*
 * Tests the command line from the inside out: the number parser, then parseCommandLine() on
 * argument lists, then the built program run through a shell. The in-process tests look at the
 * returned flag and the error text; the others look at the exit code, where 2 means a usage error,
 * and at what was written to stderr. Input scripts are covered in both ways, since a bad script
 * file is reported like a bad option. Runs of the program get a data folder inside the test's
 * temporary folder.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/InputScript.h"
#include "services/ServicesTestSupport.h"

namespace zeplara {
namespace {

TEST(CommandLineNumbers, OnlyPlainDigitsWithinTheLimitAreTaken) {
    struct Case {
        const char* text;
        // The limit is inclusive: "10" passes with a limit of 10 and "11" does not.
        unsigned long long max;
        bool ok;
        unsigned long long value;
    };
    const Case cases[] = {
        {"0", 10, true, 0},
        {"10", 10, true, 10},
        {"007", 10, true, 7},
        {"11", 10, false, 0},
        {"", 10, false, 0},
        {" 5", 10, false, 0},
        {"5 ", 10, false, 0},
        {"+5", 10, false, 0},
        {"-1", 10, false, 0},
        {"5x", 10, false, 0},
        {"0x5", 10, false, 0},
        {"99999999999", MAX_RUN_STEPS, false, 0},
        {"18446744073709551615", UINT64_MAX, true, UINT64_MAX},
        {"18446744073709551616", UINT64_MAX, false, 0},  // wraps in strtoull without its errno check
        {"99999999999999999999999999", UINT64_MAX, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // A start value that no case expects, so a call that reports success without storing a
        // number is noticed.
        unsigned long long value = 12345;
        std::string why;
        EXPECT_EQ(parseWholeNumber(c.text, c.max, value, why), c.ok);
        if (c.ok) EXPECT_EQ(value, c.value);
        else EXPECT_FALSE(why.empty());
    }
}

// The list holds the options alone, with no program name in front. An empty list is passed on as a
// count of 0, where data() may be null.
bool parse(std::vector<const char*> args, CommandLine& out, std::string& error) {
    return parseCommandLine(static_cast<int>(args.size()), args.data(), out, error);
}

TEST(CommandLineOptions, EmptyBlankAndOutOfRangeValuesAreUsageErrorsNamingTheOption) {
    test::TempDir dir;
    // Needs a name of its own: the table below keeps the pointer from c_str(), which is valid only
    // while this string lives.
    const std::string folder = dir.path().string();
    struct Case {
        std::vector<const char*> args;
        const char* option;
    };
    // Covers values that are empty, padded, signed, malformed or beyond the limit, and options
    // whose value is missing. 10000001 steps is one more than the 10000000 accepted by the next
    // test. The seed 18446744073709551616 is 2^64, one more than 64 bits can hold.
    const Case cases[] = {
        {{"--data", ""}, "--data"},
        {{"--scene", ""}, "--scene"},
        {{"--content", ""}, "--content"},
        {{"--input", ""}, "--input"},
        {{"--summary", ""}, "--summary"},
        {{"--screenshot", ""}, "--screenshot"},
        {{"--steps", ""}, "--steps"},
        {{"--steps", " 5"}, "--steps"},
        {{"--steps", "-3"}, "--steps"},
        {{"--steps", "99999999999"}, "--steps"},
        {{"--steps", "10000001"}, "--steps"},
        {{"--frames", ""}, "--frames"},
        {{"--frames", "1e3"}, "--frames"},
        {{"--frames", "99999999999"}, "--frames"},
        {{"--seed", ""}, "--seed"},
        {{"--seed", " 5"}, "--seed"},
        {{"--seed", "18446744073709551616"}, "--seed"},
        {{"--input", folder.c_str()}, "--input"},
        {{"--headless", "--steps"}, "--steps"},
        {{"--window", ""}, "--window"},
        {{"--window", "1280"}, "--window"},
        {{"--window", "1280x"}, "--window"},
        {{"--window", "99x720"}, "--window"},
        {{"--window", "1280x8193"}, "--window"},
        {{"--window", " 500x700"}, "--window"},
        {{"--window", "-500x700"}, "--window"},
        {{"--window", "500x700x2"}, "--window"},
        {{"--window", "99999999999999999999x700"}, "--window"},
        {{"--speed"}, "--speed"},
        {{"--refresh", ""}, "--refresh"},
        {{"--refresh", "23"}, "--refresh"},
        {{"--refresh", "501"}, "--refresh"},
        {{"--refresh", "59.94"}, "--refresh"},
        {{"--refresh", "-60"}, "--refresh"},
        {{"--frame-log", ""}, "--frame-log"},
    };
    for (const Case& c : cases) {
        std::string shown;
        // The brackets make empty and padded arguments visible in a failure message, as in
        // [--steps][ 5].
        for (const char* arg : c.args) shown += std::string("[") + arg + "]";
        SCOPED_TRACE(shown);
        CommandLine line;
        std::string error;
        EXPECT_FALSE(parse(c.args, line, error));
        EXPECT_NE(error.find(c.option), std::string::npos) << error;
    }
}

TEST(CommandLineOptions, GoodValuesLandWhereTheRunReadsThem) {
    CommandLine line;
    std::string error;
    // Uses values at the edge where there is one: 10000000 steps, 0 frames and the largest 64-bit
    // seed must be accepted as they are.
    ASSERT_TRUE(parse({"--headless", "--scene", "Level_1", "--steps", "10000000", "--frames", "0", "--seed",
                       "18446744073709551615", "--data", "d", "--input", "i", "--summary", "s", "--window",
                       "500x700", "--report-step-time", "--refresh", "144", "--frame-log", "f"},
                      line, error))
        << error;
    EXPECT_TRUE(line.headless);
    EXPECT_EQ(line.options.scene, "Level_1");
    EXPECT_EQ(line.options.steps, 10000000);
    EXPECT_EQ(line.frames, 0);
    EXPECT_EQ(line.options.seed, UINT64_MAX);
    EXPECT_EQ(line.options.dataDir, "d");
    EXPECT_EQ(line.options.inputFile, "i");
    EXPECT_EQ(line.options.summaryFile, "s");
    EXPECT_EQ(line.options.windowWidth, 500);
    EXPECT_EQ(line.options.windowHeight, 700);
    EXPECT_TRUE(line.reportStepTime);
    EXPECT_EQ(line.refreshHz, 144);
    EXPECT_EQ(line.frameLogFile, "f");
    CommandLine none;
    // No arguments at all is a valid command line, not a usage error.
    ASSERT_TRUE(parse({}, none, error));
    EXPECT_TRUE(none.options.dataDir.empty());  // left for the caller to choose
}

TEST(CommandLineInputScript, AFolderOrAnUnreadableFileIsAnErrorNotAnEmptyScript) {
    test::TempDir dir;
    // Three different failures: a folder, a file that opens but fails on its first read because
    // address 0 is not mapped, and a path that does not exist. A loader that took a failed read
    // for the end of the file would return an empty script for the second.
    const std::string cases[] = {dir.path().string(), "/proc/self/mem", (dir.path() / "missing.txt").string()};
    for (const std::string& file : cases) {
        SCOPED_TRACE(file);
        InputScript script;
        std::string error;
        EXPECT_FALSE(script.load(file, error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before load() reads it.
    std::ofstream(dir.path() / "ok.txt") << "3 press up\n";
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.load((dir.path() / "ok.txt").string(), error)) << error;
    EXPECT_EQ(script.events().size(), 1u);
}

struct Outcome {
    // Stays -1 when the program did not exit by itself, for example when a signal ended it, so a
    // crash cannot pass for exit code 2.
    int code = -1;
    std::string errors;
};

// Runs the game program with `arguments` (already quoted for bash), its stdout dropped; with
// `program` false, `arguments` hold the whole command.
Outcome runGame(const test::TempDir& dir, const std::string& arguments, bool program = true) {
    // The same file is overwritten by each run in this folder, so its text belongs to the latest
    // run.
    const auto errors = dir.path() / "stderr.txt";
    const std::string command = (program ? std::string(ZEPLARA_BINARY) + " " : std::string()) + arguments +
                                " > /dev/null 2> '" + errors.string() + "'";
    // system() hands the text to sh, while some callers need bash for its $'\x1b' quoting, so the
    // command is wrapped in bash -c '...'. A single quote cannot stand inside single quotes: each
    // one becomes '\'', which closes the string, adds a quoted quote and opens the string again.
    const std::string shell = "bash -c '" + [&] {
        std::string quoted;
        for (const char c : command) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted;
    }() + "'";
    const int status = std::system(shell.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, test::readFile(errors)};
}

TEST(CommandLineOptions, TheGameStopsWithTheUsageCodeAndSaysWhichOptionIsWrong) {
    test::TempDir dir;
    const std::string data = " --headless --data '" + (dir.path() / "data").string() + "'";
    const char* const cases[][2] = {
        {"--data ''", "--data"},
        {"--steps 99999999999", "--steps"},  // ran for ever
        {"--steps ''", "--steps"},
        {"--steps ' 5'", "--steps"},
        {"--frames 99999999999999999999", "--frames"},
        {"--seed -1", "--seed"},
        {"--scene ''", "--scene"},
        {"--input /", "--input"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        // The bad option comes last, so it overrides the good --data before it.
        const Outcome outcome = runGame(dir, data + " " + c[0]);
        EXPECT_EQ(outcome.code, 2) << outcome.errors;
        EXPECT_NE(outcome.errors.find(std::string("zeplara: ") + c[1]), std::string::npos) << outcome.errors;
    }
    // The counterpart to the cases above: the same command with a good value exits with 0, so code
    // 2 came from the bad option and not from the shared arguments.
    EXPECT_EQ(runGame(dir, data + " --steps 3").code, 0);
}

// An input script must be a regular file of a script's size and lines: a device read for ever
// (bad_alloc), a pipe with no writer blocked for ever. `timeout` turns a hang into a failure.
TEST(CommandLineInputScript, ADeviceAPipeAHugeFileOrAHugeLineIsAUsageErrorNamingIt) {
    test::TempDir dir;
    const std::filesystem::path fifo = dir.path() / "script.fifo";
    // Nothing ever opens the writing end, so a plain blocking open of this pipe would not return.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path huge = dir.path() / "huge.txt";
    {
        std::ofstream out(huge);
        const std::string line = "1 press up\n";
        // The loop stops once the count has passed MAX_BYTES, so the file is just over the limit.
        // Its lines are well formed, which leaves the size as the one thing to complain about.
        for (size_t written = 0; written <= InputScript::MAX_BYTES; written += line.size()) out << line;
    }
    const std::filesystem::path longLine = dir.path() / "long-line.txt";
    // The second line is the 8 characters of "2 click " plus MAX_LINE_BYTES letters, so 8 over the
    // limit. The good line before it shows that the message counts lines from 1.
    std::ofstream(longLine) << "1 press up\n2 click " << std::string(InputScript::MAX_LINE_BYTES, 'A') << "\n";
    struct Case {
        std::string file;
        const char* said;
    };
    const Case cases[] = {
        {"/dev/zero", "is a device"},
        {fifo.string(), "is a pipe"},
        {dir.path().string(), "is a folder"},
        {huge.string(), "is larger than 4 MB"},
        {longLine.string(), "line 2 is longer than 4096 bytes"},
        {(dir.path() / "missing.txt").string(), "cannot read"},
    };
    const std::string data = "--headless --steps 3 --data '" + (dir.path() / "data").string() + "'";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The whole command is passed because timeout has to stand in front of the program. When
        // the 20 s run out it exits with 124, which the check for 2 reports as a failure.
        const Outcome outcome = runGame(dir, "timeout 20 " + std::string(ZEPLARA_BINARY) + " " + data + " --input '" + c.file + "'", false);
        EXPECT_EQ(outcome.code, 2) << outcome.errors.substr(0, 500);
        EXPECT_NE(outcome.errors.find(c.file), std::string::npos) << outcome.errors.substr(0, 500);
        EXPECT_NE(outcome.errors.find(c.said), std::string::npos) << outcome.errors.substr(0, 500);
        // Bounds the whole output, so a long line or a large file cannot be echoed back in the
        // message.
        EXPECT_LT(outcome.errors.size(), 2000u);
    }
}

// Whatever the command line or a script holds, a message quotes a short excerpt of it with
// control bytes written out, never the bytes themselves.
TEST(CommandLineInputScript, MessagesQuoteAShortEscapedExcerptOfTheInput) {
    test::TempDir dir;
    // ESC [2J clears a terminal and 0x07 rings its bell, so printing these bytes raw would act on
    // the terminal of whoever reads the message. The 3000 letters test the shortening.
    const std::string hostile = "\x1b[2J\x07" + std::string(3000, 'W');
    const std::filesystem::path script = dir.path() / "bad-line.txt";
    std::ofstream(script) << "1 press up\n2 smash " << hostile << "\n";
    const std::filesystem::path header = dir.path() / "bad-header.txt";
    std::ofstream(header) << "#@ upgrades 1," << hostile << "\n1 press up\n";
    const std::string data = " --headless --steps 3 --data '" + (dir.path() / "data").string() + "'";
    // The text reaches the program by two routes, from inside a script file and straight from the
    // arguments, including an option's own name. Bash turns $'\x1b' into the real byte. 100000
    // characters are far too many to quote, yet they keep the command below the 128 KiB that Linux
    // allows for a single argument.
    const std::string cases[] = {
        data + " --input '" + script.string() + "'",
        data + " --input '" + header.string() + "'",
        data + " --steps $'\\x1b[2J" + std::string(100000, '9') + "'",
        data + " --window $'\\x1b[2J" + std::string(100000, '1') + "'",
        data + " $'--\\x1b[2J" + std::string(100000, 'x') + "'",
    };
    for (const std::string& arguments : cases) {
        SCOPED_TRACE(arguments.substr(0, 200));
        const Outcome outcome = runGame(dir, std::string(ZEPLARA_BINARY) + " " + arguments, false);
        EXPECT_EQ(outcome.code, 2) << outcome.errors.substr(0, 500);
        // A library may warn before the usage error (libmongoc does under load): look at every line.
        std::istringstream lines(outcome.errors);
        std::string line;
        bool quoted = false;
        while (std::getline(lines, line)) {
            EXPECT_LT(line.size(), 600u) << line.substr(0, 600);
            // Looks for the escaped form, a backslash followed by x1b[2J as plain text. One line
            // with it is enough, while the length limit applies to every line.
            quoted = quoted || line.find("\\x1b[2J") != std::string::npos;
        }
        EXPECT_EQ(outcome.errors.find('\x1b'), std::string::npos) << outcome.errors.substr(0, 600);
        EXPECT_EQ(outcome.errors.find('\x07'), std::string::npos) << outcome.errors.substr(0, 600);
        EXPECT_TRUE(quoted) << outcome.errors.substr(0, 600);
    }
}

// Benchmarks read the frames' time from stderr: the summary on stdout must stay plain JSON.
TEST(CommandLineOptions, TheStepTimeGoesToStderrAndLeavesTheSummaryWhole) {
    test::TempDir dir;
    const auto out = dir.path() / "stdout.txt";
    const auto errors = dir.path() / "stderr.txt";
    // Calls system() directly because runGame() throws stdout away, and this test needs both
    // streams in separate files.
    const std::string command = std::string(ZEPLARA_BINARY) + " --headless --scene Level_1 --steps 40 --report-step-time --data '" +
                                (dir.path() / "data").string() + "' > '" + out.string() + "' 2> '" + errors.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << test::readFile(errors);
    // parse() rejects anything before or after the JSON value, so a stray line on stdout makes it
    // throw.
    const nlohmann::json summary = nlohmann::json::parse(test::readFile(out));
    EXPECT_EQ(summary["frames"], 40);
    const std::string said = test::readFile(errors);
    const size_t at = said.find("step-time ");
    ASSERT_NE(at, std::string::npos) << said;
    // "step-time " is 10 characters long, so the number starts at at + 10. strtod() returns 0 when
    // it finds no number, which the check for more than 0 catches.
    const double ms = std::strtod(said.c_str() + at + 10, nullptr);
    EXPECT_GT(ms, 0.0);
    EXPECT_LT(ms, 1000.0);
}

}  // namespace
}  // namespace zeplara
