/*
 * Keeps named states in the order they were added and plays one by resetting the targets, then
 * running its start step.
 */
#include "platform/AnimationPlayer.h"

#include "platform/Engine.h"

namespace bb {

void AnimationPlayer::AddState(std::string name, Step start) {
    states_.push_back({std::move(name), std::move(start)});
}

bool AnimationPlayer::HasState(const std::string& name) const {
    for (const State& s : states_) {
        if (s.name == name) return true;
    }
    return false;
}

void AnimationPlayer::ResetToDefault() {
    current_.clear();
    if (reset_) reset_(*this);
}

void AnimationPlayer::Play(const std::string& name) {
    ResetToDefault();
    for (const State& s : states_) {
        if (s.name == name) {
            // Set before the start step, which can therefore read the new name; of two states with
            // the same name the first added plays.
            current_ = name;
            if (s.start) s.start(*this);
            return;
        }
    }
    engine().log().Warning("Animation state not found: " + name);
}

} // namespace bb
