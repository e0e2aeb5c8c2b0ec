// Routes pointer input to interface elements.
//
// Backends queue pointer actions (positions already in canvas units, 1080 x 1920, origin top left,
// y downward); the engine delivers them at the start of the next frame, in order. A press goes to
// the topmost element that catches the pointer (the last drawn: later canvases, later siblings and
// children above parents), then to the nearest handler at or above it. Each pointer id is tracked on
// its own, so a second finger gets its own press.
#pragma once

#include <vector>

#include "platform/GameObject.h"
#include "platform/ObjectRegistry.h"
#include "platform/Vec2.h"
#include "platform/ui/PointerEvents.h"

namespace bb {

class Engine;
class GameObject;

/// Cancel: the system took the pointer away (a touch cancelled by an edge gesture). The pressed
/// element hears a release marked as cancelled, and nothing is clicked.
enum class PointerAction { Down, Move, Up, Cancel };

class EventSystem {
public:
    explicit EventSystem(Engine& engine);

    void Queue(PointerAction action, int pointerId, Vec2 canvasPosition);
    void DeliverQueued();
    /// The topmost element under the point that catches the pointer, or null.
    GameObject* Raycast(Vec2 canvasPosition) const;
    /// Drops every reference to a dying object.
    void Forget(GameObject* object);
    bool IsPointerDown(int pointerId) const;

    struct Queued {
        PointerAction action;
        int pointerId;
        Vec2 position;
    };
    /// Told of every action around its delivery (what keeps the run in progress records them).
    class Observer {
    public:
        virtual ~Observer() = default;
        virtual void BeforeAction(const Queued& action) = 0;
        virtual void AfterAction(const Queued& action) = 0;
    };
    /// One observer at a time; null for none. It must outlive its registration.
    void SetObserver(Observer* observer) { observer_ = observer; }

    /// Appends, for every pointer down now, the actions that bring a fresh event system to it: its
    /// press where it went down and, when it has moved since, a move to where it is.
    void AppendDownPointers(std::vector<Queued>& out) const;
    /// Whether a press of this pointer, down now, would go where it went if it came again where it
    /// went down: to the same elements (press, click, drag). Not for a finger whose press went to
    /// something that has gone or changed since (a closed popup's dimmer, or nothing, where a panel
    /// has come on under it). False for a pointer that is not down.
    bool PressGoesAsItWent(int pointerId) const;

    /// Moves the actions queued so far into `out`, oldest first, for a caller that hands them on
    /// itself (a recording window passes one per frame).
    void TakeQueued(std::vector<Queued>& out);

private:
    struct Target {
        GameObject* object = nullptr;
        ObjectId id;
        GameObject* Get(const ObjectRegistry& objects) const {
            return object && objects.IsAlive(id) ? object : nullptr;
        }
        void Set(GameObject* o) {
            object = o;
            id = o ? o->id() : ObjectId{};
        }
    };
    struct Pointer {
        int id = 0;
        bool down = false;
        PointerEventData data;
        Target press;
        Target drag;
        Target click;
    };

    Pointer& PointerFor(int id);
    void Down(Pointer& p, Vec2 pos);
    void Move(Pointer& p, Vec2 pos);
    void Up(Pointer& p, Vec2 pos, bool cancelled = false);
    GameObject* RaycastFrom(GameObject* object, Vec2 pos) const;

    Engine& engine_;
    std::vector<Queued> queue_;
    std::vector<Queued> delivering_;
    std::vector<Pointer> pointers_;
    Observer* observer_ = nullptr;
};

/// The handler of type H at or above `object`, with the object that holds it.
template <typename H> H* FindHandler(GameObject* object, GameObject** holder = nullptr);

} // namespace bb
