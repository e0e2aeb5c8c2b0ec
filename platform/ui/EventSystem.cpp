/*
 * Turns queued pointer actions into calls on interface handlers. DeliverQueued replays a batch in
 * order: Down raycasts and stores which objects hold the press, click and drag handlers, and Move
 * and Up then work from those stored targets instead of searching under the pointer again, except
 * that a click raycasts once more at the release. Targets are looked up through the engine's
 * registry at each use, so an object destroyed in mid-gesture is skipped. Raycast and FindHandler
 * split the work: one finds the topmost element, the other climbs from it to a handler.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace bb {

// An inactive object is passed over but the climb goes on, so an active ancestor can still answer.
// On one object, the first matching component in its list wins.
template <typename H> H* FindHandler(GameObject* object, GameObject** holder) {
    for (GameObject* o = object; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            if (auto* h = dynamic_cast<H*>(c.get())) {
                if (holder) *holder = o;
                return h;
            }
        }
    }
    return nullptr;
}

// The template's body is in this source file, so other files can link against these four handler
// types; a new handler interface used elsewhere needs its own line here.
template IPointerDownHandler* FindHandler<IPointerDownHandler>(GameObject*, GameObject**);
template IDragHandler* FindHandler<IDragHandler>(GameObject*, GameObject**);
template IPointerUpHandler* FindHandler<IPointerUpHandler>(GameObject*, GameObject**);
template IPointerClickHandler* FindHandler<IPointerClickHandler>(GameObject*, GameObject**);

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    queue_.reserve(64);
    delivering_.reserve(64);
    pointers_.reserve(8);
}

void EventSystem::Queue(PointerAction action, int pointerId, Vec2 canvasPosition) {
    queue_.push_back({action, pointerId, canvasPosition});
}

void EventSystem::TakeQueued(std::vector<Queued>& out) {
    out.insert(out.end(), queue_.begin(), queue_.end());
    queue_.clear();
}

bool EventSystem::IsPointerDown(int pointerId) const {
    return std::any_of(pointers_.begin(), pointers_.end(),
                       [&](const Pointer& p) { return p.id == pointerId && p.down; });
}

void EventSystem::AppendDownPointers(std::vector<Queued>& out) const {
    for (const Pointer& p : pointers_) {
        if (!p.down) continue;
        out.push_back(Queued{PointerAction::Down, p.id, p.data.pressPosition});
        if (p.data.position.x != p.data.pressPosition.x || p.data.position.y != p.data.pressPosition.y)
            out.push_back(Queued{PointerAction::Move, p.id, p.data.position});
    }
}

// Repeats the searches of Down at the original press point without calling a handler. A stored
// target that has died reads as null, so it matches only if the new search also finds nothing.
bool EventSystem::PressGoesAsItWent(int pointerId) const {
    for (const Pointer& p : pointers_) {
        if (p.id != pointerId || !p.down) continue;
        const ObjectRegistry& objects = engine_.registry();
        GameObject* hit = Raycast(p.data.pressPosition);
        GameObject* press = nullptr;
        GameObject* click = nullptr;
        GameObject* drag = nullptr;
        if (hit) {
            FindHandler<IPointerDownHandler>(hit, &press);
            FindHandler<IPointerClickHandler>(hit, &click);
            FindHandler<IDragHandler>(hit, &drag);
        }
        return press == p.press.Get(objects) && click == p.click.Get(objects) && drag == p.drag.Get(objects);
    }
    return false;
}

// Entries are kept after release and reused by id. Adding one may move the vector's storage, so a
// returned reference holds only until the next new id.
EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_) {
        if (p.id == id) return p;
    }
    pointers_.push_back(Pointer{});
    pointers_.back().id = id;
    return pointers_.back();
}

void EventSystem::DeliverQueued() {
    // The swap leaves queue_ empty, so actions queued by a handler during delivery wait for the
    // next call and don't disturb this loop.
    delivering_.swap(queue_);
    for (const Queued& q : delivering_) {
        if (observer_) observer_->BeforeAction(q);
        Pointer& p = PointerFor(q.pointerId);
        switch (q.action) {
        case PointerAction::Down:
            if (p.down) Up(p, q.position); // a lost release: close the old press first
            Down(p, q.position);
            break;
        case PointerAction::Move:
            // Movement with no press is dropped, so there is no hovering.
            if (p.down) Move(p, q.position);
            break;
        case PointerAction::Up:
            if (p.down) Up(p, q.position);
            break;
        case PointerAction::Cancel:
            if (p.down) Up(p, q.position, true);
            break;
        }
        if (observer_) observer_->AfterAction(q);
    }
    delivering_.clear();
}

void EventSystem::Down(Pointer& p, Vec2 pos) {
    p.down = true;
    p.data = PointerEventData{};
    p.data.pointerId = p.id;
    p.data.position = pos;
    p.data.pressPosition = pos;
    GameObject* hit = Raycast(pos);
    GameObject* holder = nullptr;
    p.press.Set(nullptr);
    p.drag.Set(nullptr);
    p.click.Set(nullptr);
    // A press on nothing still leaves the pointer down with empty targets: its moves and release
    // are consumed but reach no handler.
    if (!hit) return;
    if (auto* h = FindHandler<IPointerDownHandler>(hit, &holder)) {
        p.press.Set(holder);
        p.data.pointerPress = holder;
        h->OnPointerDown(p.data);
    }
    holder = nullptr;
    if (FindHandler<IPointerClickHandler>(hit, &holder)) p.click.Set(holder);
    holder = nullptr;
    if (FindHandler<IDragHandler>(hit, &holder)) p.drag.Set(holder);
}

void EventSystem::Move(Pointer& p, Vec2 pos) {
    // The delta is the step since the last position, not since the press: from 100 to 130 to 150
    // gives 30, then 20.
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    if (GameObject* o = p.drag.Get(engine_.registry())) {
        if (auto* h = FindHandler<IDragHandler>(o)) h->OnDrag(p.data);
    }
}

void EventSystem::Up(Pointer& p, Vec2 pos, bool cancelled) {
    p.data.delta = pos - p.data.position;
    p.data.position = pos;
    p.data.cancelled = cancelled;
    p.down = false;
    if (GameObject* o = p.press.Get(engine_.registry())) {
        if (auto* h = FindHandler<IPointerUpHandler>(o)) h->OnPointerUp(p.data);
    }
    // Looked up after the release handler has run, since that handler may have destroyed the click
    // target.
    GameObject* clicked = cancelled ? nullptr : p.click.Get(engine_.registry());
    if (GameObject* o = clicked) {
        // A click needs the release over the element that took the press.
        GameObject* hit = Raycast(pos);
        GameObject* holder = nullptr;
        // Compares holders, not the elements hit, so pressing a button's label and releasing on
        // its background still clicks.
        if (hit && FindHandler<IPointerClickHandler>(hit, &holder) && holder == o) {
            if (auto* h = FindHandler<IPointerClickHandler>(o)) h->OnPointerClick(p.data);
        }
    }
    p.press.Set(nullptr);
    p.drag.Set(nullptr);
    p.click.Set(nullptr);
}

GameObject* EventSystem::RaycastFrom(GameObject* object, Vec2 pos) const {
    if (!object->activeInHierarchy()) return nullptr;
    if (auto* g = object->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return nullptr;
    const auto& children = object->children();
    // Children are tried last to first, before the parent and without testing its rectangle, so a
    // child sticking out of its parent can still be hit.
    for (size_t i = children.size(); i-- > 0;) {
        if (GameObject* hit = RaycastFrom(children[i], pos)) return hit;
    }
    auto* graphic = object->GetComponent<Graphic>();
    auto* rect = object->GetComponent<RectTransform>();
    if (graphic && graphic->raycastTarget && rect && rect->CanvasRect().Contains(pos)) return object;
    return nullptr;
}

GameObject* EventSystem::Raycast(Vec2 pos) const {
    // Canvases from the top down: higher sort order first, later roots before earlier ones.
    const auto& roots = engine_.roots();
    GameObject* best = nullptr;
    int bestOrder = 0;
    for (size_t i = roots.size(); i-- > 0;) {
        auto* canvas = roots[i]->GetComponent<Canvas>();
        if (!canvas) continue;
        // Ties keep the later root: with orders 0, 5, 5, a hit on the last root skips both others,
        // while a miss there lets the middle one try.
        if (best && canvas->sortOrder <= bestOrder) continue;
        if (GameObject* hit = RaycastFrom(roots[i], pos)) {
            best = hit;
            bestOrder = canvas->sortOrder;
        }
    }
    return best;
}

void EventSystem::Forget(GameObject* object) {
    for (Pointer& p : pointers_) {
        if (p.press.object == object) p.press.Set(nullptr);
        if (p.drag.object == object) p.drag.Set(nullptr);
        if (p.click.object == object) p.click.Set(nullptr);
        // This raw pointer has no id to check it by, unlike the targets, so it must be cleared
        // here.
        if (p.data.pointerPress == object) p.data.pointerPress = nullptr;
    }
}

} // namespace bb
