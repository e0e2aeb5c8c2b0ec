#include "ui/OfferTable.h"

#include "core/BallKind.h"
#include "platform/Assert.h"

namespace bb {

namespace {

constexpr OfferTable::Balls kNone{kBallNormal, 0};

constexpr OfferTable::Offer kOffers[] = {
    // Free: small gifts up to hit-point level 50, bigger ones above it, and the line removal.
    {0, false, false, {{kBallNormal, 3}, kNone}},
    {1, false, false, {{kBallBomb, 1}, kNone}},
    {2, false, false, {{kBallLazerHorizon, 1}, kNone}},
    {3, false, false, {{kBallLazerVertical, 1}, kNone}},
    {4, false, true, {kNone, kNone}},
    {10, false, false, {{kBallNormal, 5}, kNone}},
    {11, false, false, {{kBallBomb, 2}, kNone}},
    {12, false, false, {{kBallLazerHorizon, 2}, kNone}},
    {13, false, false, {{kBallLazerVertical, 2}, kNone}},
    // Premium.
    {20, true, false, {{kBallLazerAll, 1}, kNone}},
    {21, true, false, {{kBallLazerAll, 2}, kNone}},
    {30, true, false, {{kBallNormal, 3}, {kBallBomb, 1}}},
    {31, true, false, {{kBallNormal, 5}, {kBallBomb, 2}}},
    {40, true, true, {{kBallNormal, 3}, kNone}},
    {41, true, true, {{kBallNormal, 5}, kNone}},
};

// Level: +1 above hit-point level 50, +2 on a field of 40 boxes or more. Each set of a level is
// drawn with the same chance, in this order.
constexpr OfferTable::Set kSets[] = {
    {0, {0, 1, 30}},   {0, {2, 3, 20}},   {0, {0, 2, 30}},   {0, {0, 3, 30}},   {0, {1, 3, 20}},
    {1, {10, 11, 31}}, {1, {12, 13, 21}}, {1, {11, 13, 31}}, {1, {10, 12, 21}}, {1, {11, 12, 31}},
    {2, {4, 2, 40}},   {2, {4, 0, 40}},   {2, {4, 1, 40}},   {3, {4, 12, 41}},  {3, {4, 10, 41}},
    {3, {4, 11, 41}},  {3, {4, 13, 41}},
};

} // namespace

const OfferTable::Offer* OfferTable::Find(int32_t type) {
    for (const Offer& offer : kOffers) {
        if (offer.type == type) return &offer;
    }
    return nullptr;
}

int OfferTable::SetCount(int level) {
    int n = 0;
    for (const Set& set : kSets)
        n += set.level == level ? 1 : 0;
    return n;
}

const OfferTable::Set& OfferTable::SetOf(int level, int index) {
    for (const Set& set : kSets) {
        if (set.level == level && index-- == 0) return set;
    }
    BB_ASSERT(false, "an offer set asked for beyond its level's sets");
    return kSets[0];
}

} // namespace bb
