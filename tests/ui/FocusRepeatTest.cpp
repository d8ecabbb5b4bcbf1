/*
 * Feeds timelines of presses, releases and frame times to FocusRepeat and compares the repeats it
 * gives with a string that has one character per frame. Steps are made by small helpers and
 * grouped into parts so that single events and runs of frames can be written side by side. A press
 * leaves no mark in the string, since it is advance() that hands out repeats.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/ui/FocusRepeat.h"

namespace zeplara {
namespace {

// One step of a timeline: a direction pressed or released by a source, or a frame of real time.
struct Step {
    // Says which of the fields below count: a press or release reads source and move,
    // ReleaseSource reads the source, and a frame reads the seconds.
    enum Kind { Press, Release, ReleaseSource, ReleaseAll, Frame } kind;
    HoldSource source = HoldSource::Keys;
    FocusMove move = FocusMove::Left;
    double seconds = 0.0;
};

Step press(HoldSource source, FocusMove move) { return {Step::Press, source, move}; }
Step release(HoldSource source, FocusMove move) { return {Step::Release, source, move}; }
// `count` frames of `seconds` each.
std::vector<Step> frames(int count, double seconds) {
    // The empty braces fill the source and move, which a frame does not use.
    return std::vector<Step>(count, Step{Step::Frame, {}, {}, seconds});
}

char letter(FocusMove move) {
    switch (move) {
        case FocusMove::Up:
            return 'U';
        case FocusMove::Down:
            return 'D';
        case FocusMove::Left:
            return 'L';
        case FocusMove::Right:
            return 'R';
    }
    // Reached if the value is none of the four directions; the mark would then show up in the
    // compared string.
    return '?';
}

struct Timeline {
    const char* name;
    // Played one after another as if they were a single list.
    std::vector<std::vector<Step>> parts;
    // Per frame, the repeat it gave: a direction's letter, or '.' for none.
    std::string repeats;
};

constexpr HoldSource K = HoldSource::Keys;
constexpr HoldSource P = HoldSource::Pad;
constexpr FocusMove L = FocusMove::Left;
constexpr FocusMove R = FocusMove::Right;
constexpr FocusMove D = FocusMove::Down;
const double TENTH = 0.1;
const double SIXTIETH = 1.0 / 60.0;

std::string repeat(char c, int n) { return std::string(static_cast<size_t>(n), c); }

TEST(FocusRepeat, HeldDirectionsRepeatAfterTheDelayAndStopWhenLetGo) {
    // At 60 frames a second, 24 frames make 0.4 s and 6 more the next 0.1 s, hence 23 dots, D, 5
    // dots, D. In the stalled timeline the time held reads 0.25, 0.5, 0.6, 0.65 and 0.7: the
    // second frame passes the moments at 0.4 and 0.5 but gives one repeat, and the next is due 0.1
    // s after that frame, at 0.6.
    const Timeline timelines[] = {
        {"a tap does not repeat",
         {{press(K, R)}, frames(2, TENTH), {release(K, R)}, frames(8, TENTH)},
         repeat('.', 10)},
        {"held: first after 0.4 s, then every 0.1 s", {{press(K, R)}, frames(7, TENTH)}, "...RRRR"},
        {"let go just before the delay",
         {{press(P, L)}, frames(3, TENTH), {release(P, L)}, frames(3, TENTH)},
         "......"},
        {"at 60 frames a second the summed frame times still hit the delay on frame 24",
         {{press(K, D)}, frames(30, SIXTIETH)},
         repeat('.', 23) + "D" + repeat('.', 5) + "D"},
        {"a stalled frame gives one repeat, not a burst, and the pace restarts from it",
         {{press(K, R)}, frames(1, 0.25), frames(1, 0.25), frames(1, TENTH), frames(1, 0.05), frames(1, 0.05)},
         ".RR.R"},
        {"a new direction takes over and waits its own delay",
         {{press(K, R)}, frames(5, TENTH), {press(K, D)}, frames(5, TENTH)},
         "...RR...DD"},
        {"letting go of the older direction leaves the newer one repeating",
         {{press(K, R), press(K, D)}, frames(2, TENTH), {release(K, R)}, frames(3, TENTH)},
         "...DD"},
        {"letting go of the repeating one does not hand over to one still held",
         {{press(K, R), press(K, D)}, frames(4, TENTH), {release(K, D)}, frames(4, TENTH)},
         "...D...."},
        {"a pad joining the key's direction keeps its pace, and it repeats until both let go",
         {{press(K, L)},
          frames(3, TENTH),
          {press(P, L)},
          frames(2, TENTH),
          {release(K, L)},
          frames(1, TENTH),
          {release(P, L)},
          frames(2, TENTH)},
         "...LLL.."},
        {"a pad unplugged stops the repeat it held",
         {{press(K, L), press(P, R)}, frames(1, TENTH), {Step{Step::ReleaseSource, P}}, frames(4, TENTH)},
         "....."},
        {"the key still held repeats after the pad's directions go",
         {{press(P, R), press(K, L)}, frames(1, TENTH), {Step{Step::ReleaseSource, P}}, frames(4, TENTH)},
         "...LL"},
        {"everything let go",
         {{press(K, L), press(P, L)}, frames(5, TENTH), {Step{Step::ReleaseAll}}, frames(3, TENTH)},
         "...LL..."},
        {"pressed again after letting go, the delay starts over",
         {{press(K, R)}, frames(5, TENTH), {release(K, R), press(K, R)}, frames(5, TENTH)},
         "...RR...RR"},
    };
    for (const Timeline& timeline : timelines) {
        // A fresh one for each timeline, so no direction is still held from the one before.
        FocusRepeat focusRepeat;
        std::string got;
        for (const std::vector<Step>& part : timeline.parts) {
            for (const Step& step : part) {
                switch (step.kind) {
                    case Step::Press:
                        focusRepeat.press(step.source, step.move);
                        break;
                    case Step::Release:
                        focusRepeat.release(step.source, step.move);
                        break;
                    case Step::ReleaseSource:
                        // Lets go of what this source holds and leaves the other source's
                        // directions; the call without an argument lets go of both.
                        focusRepeat.releaseAll(step.source);
                        break;
                    case Step::ReleaseAll:
                        focusRepeat.releaseAll();
                        break;
                    case Step::Frame: {
                        // Called once per frame and gives at most one direction, which is why a
                        // long frame cannot add two letters.
                        const std::optional<FocusMove> move = focusRepeat.advance(step.seconds);
                        // Frames alone add to the string, so its length is the number of frames
                        // played.
                        got += move ? letter(*move) : '.';
                        break;
                    }
                }
            }
        }
        EXPECT_EQ(got, timeline.repeats) << timeline.name;
    }
}

}  // namespace
}  // namespace zeplara
