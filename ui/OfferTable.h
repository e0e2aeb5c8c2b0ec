// The reward selection's offers as data: every offer type with what it grants, and the offer sets
// each level draws from. The popup draws a set, the buttons show and grant their offer from here.
#pragma once

#include <cstdint>

namespace bb {

struct OfferTable {
    struct Balls {
        /// A BallKind; a count of 0 is no grant.
        int32_t kind;
        int32_t count;
    };
    struct Offer {
        /// The offer type a button carries (`i_type`).
        int32_t type;
        /// Shows the ad icon and sits only on the premium button, paid for with coins or an ad.
        bool premium;
        /// Removes the lowest lines of the field, before any balls are granted.
        bool removesLines;
        /// Granted in this order. With two, the card shows its two-ball group, whose icons are a
        /// normal ball and a bomb ball: the first grant counts normal balls, the second bomb balls.
        Balls balls[2];

        int BallGrants() const { return (balls[0].count > 0 ? 1 : 0) + (balls[1].count > 0 ? 1 : 0); }
    };
    /// Three offers for the three buttons: two free ones, then the premium one.
    struct Set {
        int32_t level;
        int32_t offers[3];
    };

    /// The offer of `type`, or null for a type that is no offer.
    static const Offer* Find(int32_t type);
    /// The sets of `level` in their order; none for a level without sets.
    static int SetCount(int level);
    static const Set& SetOf(int level, int index);
};

} // namespace bb
