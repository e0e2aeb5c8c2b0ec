// A seeded player for long unattended games. It reads the scene and answers with script lines only
// (click, press, drag, release, wait, background, foreground), so whatever it did can be written down and
// replayed as an ordinary script. It aims at boxes, at random angles and sometimes cancels; it takes every
// popup's choices at random, buys upgrades, opens the settings and restarts from there, pauses (the button,
// or the window going to the background) and resumes or restarts from the pause screen, and waits random
// stretches between inputs, so presses land during animations and inside payout delays.
//
// Its draws come from its own generator: the game's random numbers are the game's alone.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/ObjectId.h"
#include "platform/Random.h"

namespace bb {

class Engine;
class GameObject;

class PlayerBot {
public:
    PlayerBot(Engine& engine, uint64_t seed);

    /// The next script line to play. A planned click whose button is no longer visible is dropped
    /// with the rest of its plan, so every line it returns can be executed now.
    std::string Next();

private:
    void Plan();
    void PlanAim();
    void PlanHome();
    void PlanStray();
    void PlanPause();
    /// Picks one of `names` by `weights` among those that are visible, and clicks it after a short
    /// random wait; false when none is visible.
    bool PlanClick(const std::vector<const char*>& names, const std::vector<float>& weights,
                   int maxWaitFrames);
    void Wait(int frames);
    void WaitSome();
    void Line(const std::string& line) { plan_.push_back(line); }

    GameObject* Find(const char* name);
    bool Visible(const char* name);
    bool Interactable(const char* name);
    int Frames(int lo, int hi) { return rng_.Range(lo, hi + 1); }

    Engine& engine_;
    Random rng_;
    std::deque<std::string> plan_;
    ObjectId canvas_{};
    std::vector<std::pair<std::string, GameObject*>> found_;
};

} // namespace bb
