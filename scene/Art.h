// The game's art: every picture is painted by our own code at start-up (anti-aliased rounded boxes,
// circles, rings, glows and simple icons), in white where the scene tints it, so no image file is
// needed. Sizes are natural sizes: world units for the field, canvas units for the interface.
#pragma once

#include "platform/Sprite.h"

namespace bb {

class ArtLibrary;

namespace art {

// Field (world units). Boxes and the dead line carry their colours in the art (teal, pink, gold).
const Sprite& BoxNormal();
const Sprite& BoxDouble();
const Sprite& BoxSpecial(); ///< the gold box; its glow is BoxGlow
const Sprite& CircleNormal();
const Sprite& CircleDouble();
const Sprite& BoxGlow();
const Sprite& DeadLine();   ///< dashed
const Sprite& Glow();       ///< soft halo behind the special box
const Sprite& Ring();       ///< outline ring
const Sprite& Ball();       ///< white ball
const Sprite& BombBall();   ///< dark ball with an orange spark
const Sprite& LazerBallH(); ///< cyan ball marked left-right
const Sprite& LazerBallV(); ///< cyan ball marked up-down
const Sprite& LazerBallAll();
const Sprite& Arrow(); ///< aim arrow, pointing up
const Sprite& Beam();  ///< laser beam, a soft horizontal bar
const Sprite& BeamV(); ///< the same beam standing upright

// Interface (canvas units).
const Sprite& Background(); ///< the whole game area
const Sprite& Card();       ///< rounded popup card
const Sprite& Coin();
const Sprite& IconSettings();
const Sprite& IconHome();
const Sprite& IconSound();
const Sprite& IconHaptic();
const Sprite& IconPlay();
const Sprite& IconFastForward(); ///< two chevrons pointing right

// Reward offers (canvas units): a picture of each offer, and the small ball icons beside its counts,
// painted at the size the cards show them so they stay crisp at phone size.
const Sprite& OfferNormal();            ///< three balls
const Sprite& OfferBomb();              ///< a bomb ball with its spark
const Sprite& OfferLzHorizon();         ///< a laser ball with its beam left and right
const Sprite& OfferLzVertical();        ///< a laser ball with its beam up and down
const Sprite& OfferLzAll();             ///< a laser ball with both beams
const Sprite& OfferNormalBomb();        ///< two balls and a bomb ball
const Sprite& OfferRemoveLine();        ///< a row of boxes cut by a beam
const Sprite& OfferRemoveLineAndBall(); ///< the cut row and a ball
const Sprite& IconBallNormal();
const Sprite& IconBallBomb();
const Sprite& IconBallLzHorizon();
const Sprite& IconBallLzVertical();
const Sprite& IconBallLzAll();

} // namespace art

/// Every sprite above with its painter; made once, shared by every renderer.
const ArtLibrary& GameArt();

} // namespace bb
