// One short line on the home screen while the player's progress is not being kept: the saved
// progress could not be read at start (this session keeps nothing), or the latest changes could
// not be written (a full disk, another program's lock). The log says the same at length; this is
// what the player sees. Hidden while every change is kept.
//
// It asks the store every frame (a cheap question) and makes its text only when the answer
// changes, so a warmed-up frame allocates nothing.
#pragma once

#include <string>

#include "platform/Behaviour.h"
#include "platform/prefs/PreferenceStore.h"

namespace bb {

class GameObject;
class Text;

class KeepStatusLabel : public Behaviour {
public:
    explicit KeepStatusLabel(GameObject& owner) : Behaviour(owner) {}

    /// The line's pill, shown only while there is something to say, and its text.
    GameObject* go_keepStatus = nullptr;
    Text* tmp_keepStatus = nullptr;

    void Start() override { Update(); }
    void Update() override;

    /// The line for a status and the store's reason; empty while Kept.
    static std::string LineFor(PreferenceStore::Keeping status, const std::string& reason);

private:
    PreferenceStore::Keeping shown_ = PreferenceStore::Keeping::Kept;
    std::string shownReason_;
    bool first_ = true;
};

} // namespace bb
