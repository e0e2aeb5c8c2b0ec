// Plays named animation states: small timelines of tweens authored by the scene.
//
// Play(name) first resets every target to the default the scene authored (killing running tweens),
// then starts the state. The game only names states; what they move is the scene's business. An
// unknown state logs a line and leaves the targets at their default.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"

namespace bb {

class AnimationPlayer : public Component {
public:
    using Step = std::function<void(AnimationPlayer&)>;

    explicit AnimationPlayer(GameObject& owner) : Component(owner) {}

    /// Puts every target back as it is before any state plays.
    void SetDefault(Step reset) { reset_ = std::move(reset); }
    void AddState(std::string name, Step start);

    /// Back to the default (the state played last is forgotten).
    void ResetToDefault();
    void Play(const std::string& name);
    bool HasState(const std::string& name) const;
    const std::string& currentState() const { return current_; }

private:
    struct State {
        std::string name;
        Step start;
    };
    Step reset_;
    std::vector<State> states_;
    std::string current_;
};

} // namespace bb
