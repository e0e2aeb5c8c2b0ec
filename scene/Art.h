// The game's art: every picture is painted by our own code at start-up (anti-aliased rounded boxes,
// circles, rings, glows and simple icons), in white where the scene tints it, so no image file is
// needed. Sizes are natural sizes: world units for the field, canvas units for the interface.
#pragma once

#include "platform/Sprite.h"

namespace bb {

class ArtLibrary;

namespace art {

// Field (world units).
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

} // namespace art

/// Every sprite above with its painter; made once, shared by every renderer.
const ArtLibrary& GameArt();

} // namespace bb
