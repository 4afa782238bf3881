/*
 * Runs one tween from its delay through its loops to completion, and plays sequences by driving
 * child tweens from the parent's progress. Each advance first uses up the delay, captures start
 * values once, then turns elapsed time into eased progress for apply. A sequence is itself a tween
 * whose duration is the sum of its steps and pauses; its apply turns progress back into seconds
 * and advances the steps that are due. Once the finished flag is set, advance and kill do nothing
 * until rewind clears it.
 */
#include "engine/tween/tween.h"

#include "engine/core/error_boundary.h"

namespace engine {

void Tween::callSafely(const std::function<void()>& f, const char* what) {
    if (!f) return;
    if (!guarded(what, "tween", f)) finished_ = true;  // a failing callback ends the tween
}

void Tween::finish() {
    if (finished_) return;
    // Set before the callback runs, so a callback that kills this tween returns at once and
    // onComplete is not called twice.
    finished_ = true;
    if (onComplete_) guarded("tween onComplete", "tween", onComplete_);
}

void Tween::kill(bool complete) {
    if (finished_) return;
    if (complete && !targetLost()) {
        if (!begun_) {
            begun_ = true;
            begin();
        }
        // A yoyo with an even loop count ends where it began: 2 loops go out and back, so the
        // final value is at progress 0.
        const bool endsAtStart = loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0;
        apply(endsAtStart ? 0.0f : 1.0f);
        finish();
        return;
    }
    finished_ = true;
}

void Tween::rewind() {
    elapsed_ = 0.0f;
    // Negative means the delay has not been loaded yet, so the next advance waits through the
    // whole delay again.
    delayLeft_ = -1.0f;
    loopsDone_ = 0;
    begun_ = false;
    finished_ = false;
}

float Tween::advance(float dt) {
    if (finished_) return dt;
    if (targetLost()) {
        finished_ = true;
        return 0.0f;
    }
    if (delayLeft_ < 0.0f) delayLeft_ = delay_;
    if (delayLeft_ > 0.0f) {
        if (dt < delayLeft_) {
            delayLeft_ -= dt;
            return 0.0f;
        }
        // Time beyond the delay goes to the first loop: with 0.04 s of delay left and dt = 0.1,
        // the tween moves by 0.06 s.
        dt -= delayLeft_;
        delayLeft_ = 0.0f;
    }
    if (!begun_) {
        begun_ = true;
        guarded("tween start", "tween", [&] { begin(); });
        callSafely(onStart_, "tween onStart");
        // onStart may have failed or killed the tween, and then no value may be applied.
        if (finished_) return 0.0f;
    }
    elapsed_ += dt;
    // One large step can end several loops. With duration 0.5, 3 loops and 1.2 s elapsed, two
    // loops end here and the third stands at t = 0.4.
    while (true) {
        const bool reversed = loopType_ == LoopType::Yoyo && (loopsDone_ % 2) == 1;
        if (duration_ <= 0.0f || elapsed_ >= duration_) {
            const float leftover = duration_ <= 0.0f ? elapsed_ : elapsed_ - duration_;
            ++loopsDone_;
            // A negative loop count never passes this test and repeats on. A count of 0 ends after
            // one loop, as the check follows the increment.
            if (loops_ >= 0 && loopsDone_ >= loops_) {
                if (!guarded("tween update", "tween", [&] { apply(reversed ? 0.0f : 1.0f); })) {
                    finished_ = true;
                    return 0.0f;
                }
                callSafely(onUpdate_, "tween onUpdate");
                finish();
                return leftover;
            }
            elapsed_ = leftover;
            if (duration_ > 0.0f) {
                // The loop that ended reaches its last value before the next one starts.
                if (!guarded("tween update", "tween", [&] {
                        apply(reversed ? 0.0f : 1.0f);
                        loopRestarted();
                    })) {
                    finished_ = true;
                    return 0.0f;
                }
            }
            if (duration_ <= 0.0f) {
                // A zero-length tween that loops forever would spin; it ends here instead.
                finish();
                return 0.0f;
            }
            continue;
        }
        float t = elapsed_ / duration_;
        // Mirrored before easing, so the way back retraces the same curve in reverse.
        if (reversed) t = 1.0f - t;
        if (!guarded("tween update", "tween", [&] { apply(applyEase(ease_, t)); })) {
            finished_ = true;
            return 0.0f;
        }
        callSafely(onUpdate_, "tween onUpdate");
        return 0.0f;
    }
}

// The length is read here once, so set the child's delay and loops before appending it; later
// changes do not move the steps that follow.
Sequence& Sequence::append(std::unique_ptr<Tween> tween) {
    Step step;
    step.start = total_;
    step.length = tween->totalLength();
    step.tween = std::move(tween);
    total_ += step.length;
    duration_ = total_;
    steps_.push_back(std::move(step));
    return *this;
}

// A pause is no step of its own, only a gap before the next start. Negative seconds add nothing.
Sequence& Sequence::appendInterval(float seconds) {
    total_ += seconds > 0.0f ? seconds : 0.0f;
    duration_ = total_;
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    Step step;
    step.start = total_;
    step.callback = std::move(callback);
    steps_.push_back(std::move(step));
    return *this;
}

void Sequence::begin() { lastTime_ = 0.0f; }

void Sequence::loopRestarted() {
    // Every step plays again from the values it finds then.
    for (auto& step : steps_) {
        step.done = false;
        if (step.tween) step.tween->rewind();
    }
    lastTime_ = 0.0f;
}

// Each step gets the part of the elapsed span that overlaps its own. With steps at 0-0.4 and
// 0.4-1.0 s, going from 0.3 to 0.6 gives the first 0.1 s and, once that has finished, the second
// 0.2 s.
void Sequence::apply(float t) {
    const float now = t * total_;
    for (auto& step : steps_) {
        if (step.done) continue;
        // Steps are stored in start order, so the first one in the future ends the scan. The small
        // margin absorbs float rounding in t * total_.
        if (step.start > now + 1e-6f) break;
        if (step.callback) {
            // Marked before the call, so a failing callback is not repeated on the next frame; the
            // sequence itself goes on.
            step.done = true;
            guarded("sequence callback", "tween", step.callback);
            continue;
        }
        const float from = std::max(lastTime_, step.start);
        const float until = std::min(now, step.start + step.length);
        float portion = until - from;
        if (portion < 0.0f) portion = 0.0f;
        if (t >= 1.0f) portion += 1.0f;  // make sure the last step reaches its end
        step.tween->advance(portion);
        if (step.tween->finished()) {
            step.done = true;
        } else {
            break;  // later steps wait for this one
        }
    }
    lastTime_ = now;
}

}  // namespace engine
