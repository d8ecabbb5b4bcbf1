#include "platform/ui/FocusRepeat.h"

namespace zeplara {
namespace {

unsigned bitOf(HoldSource source) { return 1u << static_cast<unsigned>(source); }

// Frame times summed up drift a little below whole multiples (24 frames of 1/60 s are not quite
// 0.4 s); without this slack the repeat would land a frame late now and then.
constexpr double SLACK_SECONDS = 1e-6;

}  // namespace

void FocusRepeat::press(HoldSource source, FocusMove move) {
    unsigned& holders = holders_[static_cast<size_t>(move)];
    const bool already = holders != 0;
    holders |= bitOf(source);
    // A second source joining a direction already held keeps its pace.
    if (already && repeating_ == move) return;
    repeating_ = move;
    held_ = 0.0;
    next_ = FIRST_DELAY_SECONDS;
}

void FocusRepeat::release(HoldSource source, FocusMove move) {
    holders_[static_cast<size_t>(move)] &= ~bitOf(source);
    // Another direction still held does not take over: the player presses it again to go on.
    if (repeating_ == move && !heldByAnyone(move)) repeating_.reset();
}

void FocusRepeat::releaseAll(HoldSource source) {
    for (size_t move = 0; move < holders_.size(); ++move) release(source, static_cast<FocusMove>(move));
}

void FocusRepeat::releaseAll() {
    holders_.fill(0);
    repeating_.reset();
}

std::optional<FocusMove> FocusRepeat::advance(double seconds) {
    if (!repeating_) return std::nullopt;
    held_ += seconds;
    if (held_ + SLACK_SECONDS < next_) return std::nullopt;
    next_ += INTERVAL_SECONDS;
    if (held_ + SLACK_SECONDS >= next_) next_ = held_ + INTERVAL_SECONDS;
    return repeating_;
}

}  // namespace zeplara
