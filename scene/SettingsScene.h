// The settings popup with its gear button on the home screen, and the leaderboard manager. Its rows
// and switch marks are the pause screen's too.
#pragma once

namespace bb {

class Button;
class Engine;
class GameObject;
struct Sprite;
struct UiFactory;

/// A labelled row button of a settings card (from its top, at `y`) with an icon on its left;
/// returns the icon object.
GameObject* IconRow(UiFactory& ui, const char* name, GameObject* card, float y, const char* caption,
                    const Sprite& icon, Button** button);
/// On and off marks beside a switch: a filled dot when on, a dim one when off.
void Marks(UiFactory& ui, Button& button, const char* onName, const char* offName, GameObject** on,
           GameObject** off);

/// Builds the popup over everything else on `canvas`, and the gear button on `homeUi`.
void BuildSettings(Engine& e, GameObject& canvas, GameObject& homeUi);
/// The object of the leaderboard manager; it starts the service when the scene starts.
void BuildRank(Engine& e);

} // namespace bb
