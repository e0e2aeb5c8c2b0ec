// Thousands of random shots into random fields, each step checked against the geometry from the
// outside: the events must retell the motion exactly (every bounce is one contact event, at the
// shape, with the shape's true normal), the retold path must never overlap a solid shape, and
// balls leave the field only through the bottom trigger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <pcg_random.hpp>
#include <set>
#include <utility>
#include <vector>

#include "PhysicsTestWorld.h"
#include "platform/physics/Geometry.h"

namespace bb::phys {
namespace {

using namespace test;

// The test's own record of a placed shape. Checks measure against these copies, so the world's
// answers are compared with separately computed geometry. The centre is read once, when the field
// is built, and nothing moves a shape afterwards.
struct Piece {
    Vec2 center;
    Vec2 half; ///< circles: (radius, radius)
    bool circle;
    ColliderId id;
};

// With r = 0 this is the signed distance of the point p itself, which is how a reported contact
// point is tested for lying on the outline.
float Gap(const Piece& s, Vec2 p, float r) {
    return s.circle ? GapToCircle(p, r, s.center, s.half.x) : GapToBox(p, r, s.center, s.half);
}

// For a box, a point inside comes back unchanged and gives no direction, so this suits ball
// centres at a contact, which lie about one radius outside.
Vec2 ClosestPoint(const Piece& s, Vec2 p) {
    if (s.circle) return s.center + (p - s.center).Normalized() * s.half.x;
    return {std::clamp(p.x, s.center.x - s.half.x, s.center.x + s.half.x),
            std::clamp(p.y, s.center.y - s.half.y, s.center.y + s.half.y)};
}

// Projects c onto the line through a and b, then clamps to the segment. A ball that does not move
// gives a zero-length segment; t stays 0 and the result is the plain distance to a.
float SegmentDistance(Vec2 c, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = ab.LengthSquared();
    float t = len2 > 0.0f ? std::clamp(Dot(c - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (a + ab * t - c).Length();
}

class Unit {
public:
    explicit Unit(uint64_t seed) : rng_(seed) {}
    float operator()(float lo, float hi) {
        // The shift keeps 24 of the 32 random bits, as many as a float holds exactly, and 16777216
        // is 2^24, so the fraction runs from 0 to just under 1.
        return lo + (hi - lo) * static_cast<float>(rng_() >> 8) / 16777216.0f;
    }
    bool Chance(float p) { return (*this)(0.0f, 1.0f) < p; }

private:
    pcg32 rng_;
};

enum class Layout {
    Game,     ///< boxes and round boxes on the game's grid, 0.04 gaps
    Touching, ///< boxes sized to touch their neighbours: seams everywhere
    Jumbled,  ///< random sizes and offsets: overlaps, slivers, narrow gaps
};

// Enters reported by the world and enters worked out from the path are counted apart and compared
// only at the end of the run.
struct Ball {
    Shape shape;
    float speed;
    bool active = true;
    std::map<uint32_t, int> pickupEnters; ///< by pickup index
    std::map<uint32_t, int> pickupExpected;
};

// One random field, fully determined by layout and seed. Every random choice draws from the same
// generator, so adding, removing or reordering a draw changes everything that follows it for a
// given seed.
class FieldRun {
public:
    FieldRun(Layout layout, uint64_t seed) : rand_(seed) {
        for (const BoxSpec& s : WallSpecs())
            solids_.push_back(Describe(AddStaticBox(w_, s.center, s.half)));
        // The trigger's top face is at kFieldBottom. It is kept out of both solids_ and pickups_,
        // because touching it ends a ball's run.
        bottom_ = AddStaticBox(w_, {0.0f, kFieldBottom - 0.25f}, {kFieldRight + 1.0f, 0.25f}, true);
        // A solid floor with its top 1.0 below kFieldBottom, half a unit under the trigger's lower
        // face.
        solids_.push_back(
            Describe(AddStaticBox(w_, {0.0f, kFieldBottom - 1.5f}, {kFieldRight + 1.0f, 0.5f})));
        // Cells are 0.62 by 0.65 apart. Half sizes of 0.31 and 0.325 fill a cell exactly, so
        // neighbours share an edge; 0.29 leaves 0.04 sideways and 0.07 up and down, too narrow for
        // a ball 0.2 across.
        const float halfX = layout == Layout::Touching ? 0.31f : 0.29f;
        const float halfY = layout == Layout::Touching ? 0.325f : 0.29f;
        for (int row = 0; row < 9; ++row) {
            for (int col = 0; col < 7; ++col) {
                if (!rand_.Chance(0.6f)) continue;
                Vec2 at{0.62f * static_cast<float>(col) - 1.86f, 3.8f - 0.65f * static_cast<float>(row)};
                float kind = rand_(0.0f, 1.0f);
                // One roll picks the kind: below 0.12 a pickup in every layout, then round up to
                // 0.3 (Jumbled) or 0.35 (Game), else a box. Touching has no round solids, so its
                // rolls from 0.12 up all give boxes.
                if (kind < 0.12f) {
                    pickups_.push_back(Describe(AddStaticCircle(w_, at, 0.12f, true)));
                } else if (layout == Layout::Jumbled) {
                    at += Vec2{rand_(-0.1f, 0.1f), rand_(-0.1f, 0.1f)};
                    if (kind < 0.3f)
                        solids_.push_back(Describe(AddStaticCircle(w_, at, rand_(0.05f, 0.35f))));
                    else
                        solids_.push_back(
                            Describe(AddStaticBox(w_, at, {rand_(0.02f, 0.4f), rand_(0.02f, 0.4f)})));
                } else if (kind < 0.35f && layout == Layout::Game) {
                    solids_.push_back(Describe(AddStaticCircle(w_, at, 0.29f)));
                } else {
                    solids_.push_back(Describe(AddStaticBox(w_, at, {halfX, halfY})));
                }
            }
        }
        // Shots come last because placing one tests it against the finished solids_ and pickups_.
        for (int i = 0; i < 12; ++i)
            AddShot(i);
    }

    void Run(int steps) {
        // A failed ASSERT returns only from the function it is in, so the loop has to ask whether
        // one has fired.
        for (int s = 0; s < steps && !::testing::Test::HasFatalFailure(); ++s)
            StepAndCheck();
        for (Ball& b : balls_)
            for (auto& [pickup, expected] : b.pickupExpected) {
                // A graze too close to call could rightly go either way, so that ball and pickup
                // are left out for the whole run.
                if (ambiguous_.count({b.shape.body.index, pickup})) continue;
                EXPECT_EQ(b.pickupEnters[pickup], expected) << "pickup " << pickup;
                ++pickupsChecked_;
            }
    }

    int bounces = 0;
    int cornerHits = 0; ///< off a box corner or a round box: normals that are not axes
    int exits = 0;
    int pickupsChecked() const { return pickupsChecked_; }

private:
    // Must directly follow the Add call that made the shape: it takes kind and size from
    // lastCircle_ and lastHalf_, which the next Add overwrites.
    Piece Describe(const Shape& s) {
        Piece p;
        p.center = w_.Position(s.body);
        p.id = s.collider;
        // Sizes are known to the builder; read them back the same way the test placed them.
        p.circle = lastCircle_;
        p.half = lastHalf_;
        return p;
    }

    // Hides the shared builder of the same name so that calls in this class also record the size.
    // The test:: prefix below is needed, or it would call itself.
    Shape AddStaticBox(World& w, Vec2 c, Vec2 h, bool trigger = false) {
        lastCircle_ = false;
        lastHalf_ = h;
        return test::AddStaticBox(w, c, h, trigger);
    }
    Shape AddStaticCircle(World& w, Vec2 c, float r, bool trigger = false) {
        lastCircle_ = true;
        lastHalf_ = {r, r};
        return test::AddStaticCircle(w, c, r, trigger);
    }

    void AddShot(int i) {
        // Shots 5 and 11 get a random speed, up to 60, or 1.2 units a step; the others cover 0.3 a
        // step.
        float speed = i % 6 == 5 ? rand_(0.5f, 60.0f) : 15.0f;
        Vec2 at;
        float angle;
        if (i < 8) { // from the launcher's row, upwards
            at = {rand_(kFieldLeft + 0.2f, kFieldRight - 0.2f), -3.9f};
            // Kept a little short of 0 and pi, so even the flattest shot climbs.
            angle = rand_(0.08f, 3.06f);
        } else { // anywhere free, any direction
            do {
                at = {rand_(kFieldLeft + 0.1f, kFieldRight - 0.1f), rand_(-3.9f, kFieldTop - 0.1f)};
            } while (std::any_of(solids_.begin(), solids_.end(),
                                 [&](const Piece& s) { return Gap(s, at, kBallRadius) < 0.01f; }));
            angle = rand_(0.0f, 6.2831853f);
        }
        Ball b;
        b.shape = AddBall(w_, at, Vec2{std::cos(angle), std::sin(angle)} * speed);
        // Read back from the world, so later checks compare with the speed it really holds,
        // rounding included.
        b.speed = w_.Velocity(b.shape.body).Length();
        // CheckSegment counts only crossings from outside to inside, so a start within a pickup
        // has to be counted here.
        for (uint32_t k = 0; k < pickups_.size(); ++k) // starting inside is an entry too
            if ((at - pickups_[k].center).Length() < pickups_[k].half.x + kBallRadius) ++b.pickupExpected[k];
        balls_.push_back(b);
    }

    // Replays each ball's step from its old position and velocity: fly straight to the event,
    // check it, reflect, repeat, then compare the end with the world. This relies on a ball's
    // events coming in time order.
    void StepAndCheck() {
        std::vector<Vec2> before, vBefore;
        before.reserve(balls_.size());
        vBefore.reserve(balls_.size());
        // Caught balls are recorded too, to keep these indices in line with balls_.
        for (const Ball& b : balls_) {
            before.push_back(w_.Position(b.shape.body));
            vBefore.push_back(w_.Velocity(b.shape.body));
        }
        w_.Step(kDt);
        const float r = kBallRadius;
        for (size_t i = 0; i < balls_.size(); ++i) {
            Ball& b = balls_[i];
            if (!b.active) continue;
            Vec2 p = before[i], v = vBefore[i];
            float t = 0.0f;
            int n = 0;
            bool leftByTrigger = false;
            for (const Event& e : w_.Events()) {
                if (e.bodyA != b.shape.body) continue;
                // Triggers do not bend the path, so p, v and t stay as they are.
                if (e.type == EventType::TriggerEnter) {
                    if (e.colliderB == bottom_.collider) {
                        leftByTrigger = true;
                        continue;
                    }
                    for (uint32_t k = 0; k < pickups_.size(); ++k)
                        if (pickups_[k].id == e.colliderB) ++b.pickupEnters[k];
                    continue;
                }
                Vec2 at = p + v * (e.time - t);
                CheckSegment(b, p, at);
                if (::testing::Test::HasFatalFailure()) return;
                // Only solids are searched, so a contact reported against a pickup or the bottom
                // trigger fails here.
                const Piece* hit = Find(e.colliderB);
                ASSERT_NE(hit, nullptr);
                ASSERT_NEAR((at - (e.point + e.normal * r)).Length(), 0.0f, 1e-3f)
                    << "ball is at the contact";
                ASSERT_NEAR(Gap(*hit, e.point, 0.0f), 0.0f, 1e-5f) << "contact point is on the shape ";
                // The normal points from the nearest point of the shape to the ball's centre. With
                // a box corner at (0.29, 0.29) and the centre at (0.35, 0.37), the offset (0.06,
                // 0.08) gives (0.6, 0.8).
                Vec2 expected = (at - ClosestPoint(*hit, at)).Normalized();
                ASSERT_LT((e.normal - expected).Length(), 2e-3f) << "the shape's normal at the contact";
                ASSERT_LT(Dot(v, e.normal), 0.0f) << "only heading in bounces";
                if (e.normal.x != 0.0f && e.normal.y != 0.0f) ++cornerHits;
                v = Reflect(v, e.normal);
                p = at;
                t = e.time;
                ++n;
            }
            Vec2 end = p + v * (kDt - t);
            Vec2 got = w_.Position(b.shape.body);
            // At the bounce limit the world may leave the ball at its last contact with time
            // unspent. Both conditions must hold: a ball that reached the limit but moved on is
            // still checked to its end.
            bool stoppedEarly =
                n == static_cast<int>(w_.Config().maxBouncesPerStep) && (got - p).Length() < 1e-5f;
            if (!stoppedEarly) {
                CheckSegment(b, p, end);
                if (::testing::Test::HasFatalFailure()) return;
                ASSERT_LT((got - end).Length(), 1e-4f) << "the events retell the whole step";
            }
            Vec2 vel = w_.Velocity(b.shape.body);
            ASSERT_LT((vel - v).Length(), 1e-4f * b.speed) << "every bounce has its contact event";
            // Measured against the speed at launch, not the last step, so slow drift over the run
            // shows up too.
            ASSERT_NEAR(vel.Length() / b.speed, 1.0f, 1e-4f) << "speed is kept";
            float clearance = 1e9f;
            for (const Piece& s : solids_)
                if (std::fabs(got.x - s.center.x) < s.half.x + r &&
                    std::fabs(got.y - s.center.y) < s.half.y + r)
                    clearance = std::min(clearance, Gap(s, got, r)); // only these can be closer than r
            ASSERT_GE(clearance, 0.0f) << "inside a solid after the step";
            bounces += n;
            if (leftByTrigger) {
                ++exits;
                // Done only after the whole step is checked, since the ball flies on through the
                // trigger until the step ends.
                b.active = false; // as the game does: caught at the bottom
                w_.SetBodyActive(b.shape.body, false);
                continue;
            }
            ASSERT_GE(got.x, kFieldLeft + r);
            ASSERT_LE(got.x, kFieldRight - r);
            ASSERT_LE(got.y, kFieldTop - r);
            // Any lower and the ball would overlap the trigger's top face.
            ASSERT_GE(got.y, kFieldBottom + r) << "below the field without passing the trigger";
        }
    }

    // The straight piece of path from a to b: sampled against every solid near it, and run
    // through each pickup in closed form to count the entries a trigger must report.
    void CheckSegment(Ball& b, Vec2 a, Vec2 z) {
        const float r = kBallRadius;
        // Box around the whole sweep of the ball, to skip solids it cannot touch.
        Vec2 lo{std::min(a.x, z.x) - r, std::min(a.y, z.y) - r},
            hi{std::max(a.x, z.x) + r, std::max(a.y, z.y) + r};
        float len = (z - a).Length();
        // Far finer than any shape a ball could cross: the thinnest here is 0.04 + a 0.2 ball.
        int samples = 1 + static_cast<int>(len / 0.01f);
        for (const Piece& s : solids_) {
            if (s.center.x + s.half.x < lo.x || s.center.x - s.half.x > hi.x ||
                s.center.y + s.half.y < lo.y || s.center.y - s.half.y > hi.y)
                continue;
            float clearance = 1e9f;
            for (int k = 0; k <= samples; ++k) {
                // Both ends are sampled. There is at least one interval, so no division by zero; a
                // length of 0.255 gives 26 intervals of about 0.0098.
                Vec2 q = a + (z - a) * (static_cast<float>(k) / static_cast<float>(samples));
                clearance = std::min(clearance, Gap(s, q, r));
            }
            // The small allowance covers rounding where the retold path touches a shape at a
            // bounce.
            ASSERT_GE(clearance, -2e-6f) << "path crosses a solid";
        }
        for (uint32_t k = 0; k < pickups_.size(); ++k) {
            const Piece& s = pickups_[k];
            float reach = s.half.x + r;
            float start = (a - s.center).Length();
            float closest = SegmentDistance(s.center, a, z);
            if (std::fabs(closest - reach) < 1e-4f || std::fabs(start - reach) < 1e-4f)
                ambiguous_.insert({b.shape.body.index, k});
            // A circle is convex, so a straight piece can enter it at most once. Using the closest
            // approach also counts a ball that goes in and out within one piece.
            if (start >= reach && closest < reach) ++b.pickupExpected[k];
        }
    }

    const Piece* Find(ColliderId id) const {
        for (const Piece& s : solids_)
            if (s.id == id) return &s;
        return nullptr;
    }

    World w_;
    Unit rand_;
    std::vector<Piece> solids_;
    std::vector<Piece> pickups_;
    std::vector<Ball> balls_;
    Shape bottom_;
    // Pairs of body index and pickup index.
    std::set<std::pair<uint32_t, uint32_t>> ambiguous_;
    int pickupsChecked_ = 0;
    bool lastCircle_ = false;
    Vec2 lastHalf_;
};

struct Totals {
    int bounces = 0, cornerHits = 0, exits = 0, pickups = 0;
};

Totals RunFields(Layout layout, uint64_t firstSeed, int fields, int steps) {
    Totals totals;
    for (int f = 0; f < fields; ++f) {
        FieldRun run(layout, firstSeed + static_cast<uint64_t>(f));
        run.Run(steps);
        if (::testing::Test::HasFatalFailure()) {
            // Names the failing seed; passing it as firstSeed with one field replays just that
            // field.
            ADD_FAILURE() << "field seed " << firstSeed + static_cast<uint64_t>(f);
            break;
        }
        totals.bounces += run.bounces;
        totals.cornerHits += run.cornerHits;
        totals.exits += run.exits;
        totals.pickups += run.pickupsChecked();
    }
    return totals;
}

// 12 shots a field, 5 s each: 4,800 in the game's layout, 2,400 each with seams and jumble.
TEST(PropertyTest, GameLayout) {
    // The minimum counts below guard against a hollow pass, where balls hardly bounce or leave and
    // the checks see little.
    Totals t = RunFields(Layout::Game, 1000, 400, 250);
    EXPECT_GT(t.bounces, 100000);
    EXPECT_GT(t.cornerHits, 5000);
    EXPECT_GT(t.exits, 2000);
    EXPECT_GT(t.pickups, 1000);
}

TEST(PropertyTest, TouchingBoxes) {
    Totals t = RunFields(Layout::Touching, 2000, 200, 250);
    EXPECT_GT(t.bounces, 40000);
    EXPECT_GT(t.exits, 1000);
}

TEST(PropertyTest, JumbledShapes) {
    Totals t = RunFields(Layout::Jumbled, 3000, 200, 250);
    EXPECT_GT(t.bounces, 40000);
    EXPECT_GT(t.cornerHits, 5000);
    EXPECT_GT(t.exits, 1000);
}

} // namespace
} // namespace bb::phys
