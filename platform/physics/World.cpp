// The World's handle-checked API. Everything here only records a change; Step() acts on it.
#include "platform/physics/World.h"

#include <atomic>
#include <cmath>

namespace bb::phys {

namespace {
// Lets the game create, look up and edit bodies and colliders between steps, and walks the world
// for the debug view. An edit resolves its handle through FindBody or FindCollider and gives up
// when that yields null, so the record is touched only while it is live. Collider edits then end
// in Touch or MarkMoved: Touch advances the epoch, which ends remembered trigger overlaps, and
// both flag the static shapes for a rebuild. A body's colliders form a singly linked list of slot
// indices, headed by firstCollider and ended by kNoIndex.
constexpr float kMinContactSkin = 1e-6f;

/// Never 0: the null handles carry 0.
uint32_t NextSerial() {
    static std::atomic<uint32_t> last{0};
    uint32_t serial = ++last;
    // When the counter wraps from 0xFFFFFFFF to 0, the second increment yields 1, so a world never
    // shares serial 0 with the null handles.
    return serial != 0 ? serial : ++last;
}
} // namespace

World::World(const WorldConfig& config) : config_(config), serial_(NextSerial()) {
    // A ball must be able to bounce once, and must stop short of what it hits.
    if (config_.maxBouncesPerStep < 1) config_.maxBouncesPerStep = 1;
    // Negating the comparison also catches NaN, for which a plain "less than" would be false: 0,
    // -1 and NaN all become 1e-6.
    if (!(config_.contactSkin >= kMinContactSkin)) config_.contactSkin = kMinContactSkin;
    bodies_.Reserve(config_.bodyCapacity);
    colliders_.Reserve(config_.colliderCapacity);
    shapes_.reserve(config_.colliderCapacity);
    stamps_.reserve(config_.colliderCapacity);
    candidates_.reserve(config_.colliderCapacity);
    pairs_.reserve(config_.triggerPairCapacity);
    nextPairs_.reserve(config_.triggerPairCapacity);
    ballPairs_.reserve(64);
    pending_.reserve(config_.eventCapacity);
    order_.reserve(config_.eventCapacity);
    orderScratch_.reserve(config_.eventCapacity);
    events_.reserve(config_.eventCapacity);
    grid_.Configure(config_.boundsMin, config_.boundsMax, config_.cellSize, config_.colliderCapacity);
}

// --- Bodies ---------------------------------------------------------------------------------

BodyId World::CreateBody(BodyType type, Vec2 position, uint64_t userData) {
    BodyRecord fresh;
    fresh.position = position;
    fresh.userData = userData;
    fresh.type = type;
    uint32_t index = bodies_.Allocate(fresh);
    // The generation is read back from the slot because a reused one carries its own counter: a
    // slot first freed at generation 1 comes back with 2.
    return {index, bodies_[index].generation, serial_};
}

void World::DestroyBody(BodyId id) {
    BodyRecord* b = FindBody(id);
    if (!b) return;
    uint32_t c = b->firstCollider;
    while (c != kNoIndex) {
        uint32_t next = colliders_[c].next;
        Touch(colliders_[c]);
        colliders_.Free(c);
        c = next;
    }
    // The body's slot goes last, since Touch reads the body's type through each collider while the
    // list is walked.
    bodies_.Free(id.index);
}

bool World::IsValid(BodyId id) const {
    return LookUpBody(id) != nullptr;
}

void World::SetBodyActive(BodyId id, bool active) {
    BodyRecord* b = FindBody(id);
    // Setting the state it already has must change nothing; otherwise the epochs would advance and
    // a ball resting in a trigger would enter it twice.
    if (!b || b->active == active) return;
    b->active = active;
    b->force = {};
    TouchBody(*b);
}

bool World::IsBodyActive(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b && b->active;
}

void World::SetPosition(BodyId id, Vec2 position) {
    BodyRecord* b = FindBody(id);
    if (!b) return;
    b->position = position;
    // Only static shapes are copied into the packed array with world positions, so a moved ball
    // needs no rebuild. Epochs stay as they are, so moving a body does not by itself end its
    // trigger overlaps.
    if (b->type == BodyType::Static) shapesDirty_ = true;
}

Vec2 World::Position(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->position : Vec2{};
}

void World::SetVelocity(BodyId id, Vec2 velocity) {
    BodyRecord* b = FindBody(id);
    if (b && b->type == BodyType::Dynamic) b->velocity = velocity;
}

Vec2 World::Velocity(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->velocity : Vec2{};
}

void World::SetMass(BodyId id, float mass) {
    BodyRecord* b = FindBody(id);
    // The test also rejects NaN. The inverse is what is stored: mass 4 becomes 0.25, and Mass()
    // turns it back into 4.
    if (b && mass > 0.0f) b->invMass = 1.0f / mass;
}

float World::Mass(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? 1.0f / b->invMass : 0.0f;
}

void World::AddForce(BodyId id, Vec2 force) {
    BodyRecord* b = FindBody(id);
    if (b && b->type == BodyType::Dynamic && b->active) b->force += force;
}

BodyType World::Type(BodyId id) const {
    const BodyRecord* b = FindBody(id);
    return b ? b->type : BodyType::Static;
}

// --- Colliders ------------------------------------------------------------------------------

ColliderId World::AddCollider(BodyId body, const ColliderRecord& fresh) {
    BodyRecord* b = FindBody(body);
    if (!b) return {};
    // Refused before a slot is allocated, so a rejected box or second ball leaves the pool and the
    // body untouched.
    if (b->type == BodyType::Dynamic && (fresh.type != ShapeType::Circle || b->ball != kNoIndex)) return {};
    uint32_t index = colliders_.Allocate(fresh);
    // Taken only after Allocate, which may move the pool's storage.
    ColliderRecord& c = colliders_[index];
    c.body = body.index;
    c.next = b->firstCollider;
    // New colliders go to the front: adding A and then B gives the list B, A.
    b->firstCollider = index;
    if (b->type == BodyType::Dynamic) b->ball = index;
    // Must follow the assignment of c.body, which MarkMoved uses to find the body's type.
    Touch(c);
    return {index, c.generation, serial_};
}

ColliderId World::AddBox(BodyId body, Vec2 halfExtents, Vec2 offset, bool isTrigger, uint64_t userData) {
    ColliderRecord fresh;
    fresh.type = ShapeType::Box;
    fresh.halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    fresh.offset = offset;
    fresh.isTrigger = isTrigger;
    fresh.userData = userData;
    return AddCollider(body, fresh);
}

ColliderId World::AddCircle(BodyId body, float radius, Vec2 offset, bool isTrigger, uint64_t userData) {
    ColliderRecord fresh;
    fresh.type = ShapeType::Circle;
    fresh.radius = std::fabs(radius);
    fresh.offset = offset;
    fresh.isTrigger = isTrigger;
    fresh.userData = userData;
    return AddCollider(body, fresh);
}

void World::RemoveCollider(ColliderId id) {
    ColliderRecord* c = FindCollider(id);
    if (!c) return;
    BodyRecord& b = bodies_[c->body];
    // Points at the index that leads to the current collider, first the head and then each next
    // field, so removing the first one needs no special case. The loop has no end check: it relies
    // on every live collider being in its body's list.
    uint32_t* link = &b.firstCollider;
    while (*link != id.index)
        link = &colliders_[*link].next;
    *link = c->next;
    // Frees the ball's place, so AddCollider accepts a new circle on this dynamic body.
    if (b.ball == id.index) b.ball = kNoIndex;
    Touch(*c);
    colliders_.Free(id.index);
}

bool World::IsValid(ColliderId id) const {
    return LookUpCollider(id) != nullptr;
}

BodyId World::ColliderBody(ColliderId id) const {
    const ColliderRecord* c = FindCollider(id);
    if (!c) return {};
    // A live collider implies a live body, because DestroyBody frees the colliders too, so this
    // generation is current.
    return {c->body, bodies_[c->body].generation, serial_};
}

void World::SetColliderEnabled(ColliderId id, bool enabled) {
    ColliderRecord* c = FindCollider(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    Touch(*c);
}

bool World::IsColliderEnabled(ColliderId id) const {
    const ColliderRecord* c = FindCollider(id);
    return c && c->enabled;
}

void World::SetTrigger(ColliderId id, bool isTrigger) {
    ColliderRecord* c = FindCollider(id);
    if (!c || c->isTrigger == isTrigger) return;
    c->isTrigger = isTrigger;
    // Switching between solid and trigger ends the old overlaps, so they cannot suppress an enter
    // under the new role.
    Touch(*c);
}

void World::SetCollisionLayer(ColliderId id, uint32_t categoryBits, uint32_t maskBits) {
    ColliderRecord* c = FindCollider(id);
    if (!c || (c->categoryBits == categoryBits && c->maskBits == maskBits)) return;
    c->categoryBits = categoryBits;
    c->maskBits = maskBits;
    Touch(*c);
}

void World::SetBoxHalfExtents(ColliderId id, Vec2 halfExtents) {
    ColliderRecord* c = FindCollider(id);
    if (!c || c->type != ShapeType::Box) return;
    c->halfExtents = {std::fabs(halfExtents.x), std::fabs(halfExtents.y)};
    // MarkMoved rather than Touch: the epoch must stay, or a ball already inside a resized trigger
    // would raise a second enter.
    MarkMoved(*c);
}

void World::SetCircleRadius(ColliderId id, float radius) {
    ColliderRecord* c = FindCollider(id);
    if (!c || c->type != ShapeType::Circle) return;
    c->radius = std::fabs(radius);
    MarkMoved(*c);
}

void World::SetColliderOffset(ColliderId id, Vec2 offset) {
    ColliderRecord* c = FindCollider(id);
    if (!c) return;
    c->offset = offset;
    MarkMoved(*c);
}

void World::Touch(ColliderRecord& c) {
    ++c.epoch;
    MarkMoved(c);
}

void World::MarkMoved(const ColliderRecord& c) {
    // A ball's collider is not in the grid, so changing its radius or offset leaves the flag
    // alone.
    if (bodies_[c.body].type == BodyType::Static) shapesDirty_ = true;
}

void World::TouchBody(BodyRecord& b) {
    for (uint32_t c = b.firstCollider; c != kNoIndex; c = colliders_[c].next)
        Touch(colliders_[c]);
}

// --- Debug view -----------------------------------------------------------------------------

void World::DebugDraw(phys::DebugDraw& draw) {
    // Brings the grid up to date with edits made since the last step; without it the cells could
    // disagree with the colliders drawn below from their live records.
    if (shapesDirty_) RebuildShapes();
    float size = grid_.CellSize();
    for (int y = 0; y < grid_.Rows(); ++y) {
        for (int x = 0; x < grid_.Columns(); ++x) {
            // A shape is listed in each cell its bounds touch, so one spanning three cells adds
            // one to all three counts.
            int count = static_cast<int>(grid_.CellEnd(x, y) - grid_.CellBegin(x, y));
            if (count == 0) continue;
            Vec2 min = grid_.CellMin(x, y);
            draw.DrawCell(min, min + Vec2{size, size}, count);
        }
    }
    for (uint32_t i = 0; i < colliders_.Size(); ++i) {
        const ColliderRecord& c = colliders_[i];
        // The loop runs over slots, not live colliders, and a freed slot keeps its old contents,
        // so alive has to be checked before c.body is followed.
        if (!c.alive || !c.enabled) continue;
        const BodyRecord& b = bodies_[c.body];
        if (!b.active) continue;
        Vec2 center = b.position + c.offset;
        if (c.type == ShapeType::Box)
            draw.DrawBox(center, c.halfExtents, c.isTrigger);
        else
            draw.DrawCircle(center, c.radius, c.isTrigger);
        // Adding the velocity unscaled gives one second of travel: from centre (1, 2) with
        // velocity (3, 0) the line ends at (4, 2).
        if (b.type == BodyType::Dynamic) draw.DrawVelocity(center, center + b.velocity);
    }
}

} // namespace bb::phys
