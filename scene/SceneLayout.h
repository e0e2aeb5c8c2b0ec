// The "Game" scene's shared numbers: the stage, the palette, the field (geometry, draw order, pools),
// the canvases' stacking, and the interface sizes that more than one screen, the art or code outside
// the scene depends on. A number of one screen alone is named at the top of that screen's file, or
// written at the one call that builds its element, beside the element's name. Only the scene knows them.
#pragma once

#include <cstdint>

#include "platform/Color.h"
#include "platform/Stage.h"
#include "platform/Vec2.h"

namespace bb::layout {

/// What the engine is told about this scene: a 1080 x 1920 canvas (9:16), a camera 8.2 world units
/// high (the field spans about x -2.3..2.3, y -4.1..4.1), and a physics area a little larger than
/// the field, so the walls and the bottom trigger fall inside the grid.
constexpr Stage kStage{{1080.0f, 1920.0f}, 8.2f, {-2.6f, -4.8f}, {2.6f, 4.8f}};

/// Collision layer of the balls, which do not collide with each other (colliders start on layer 1).
constexpr uint32_t kLayerBall = 1u << 1;

// World (the field): seven columns at x = 0.62 * c - 1.86, lines 0.65 apart.
constexpr float kRowSpawnY = 2.85f;
constexpr float kDeadLineY = -3.0f;
constexpr float kLaunchY = -3.8f;

// Boxes: a square fills its cell but for a narrow seam, the circle sits inside the same cell.
constexpr float kBoxSize = 0.58f;
constexpr float kCircleBoxRadius = 0.29f;
constexpr float kBoxGlowSize = 0.8f;
/// World units.
constexpr float kBoxLabelSize = 0.24f;
constexpr float kDeadLineWidth = 4.4f;
constexpr float kDeadLineThickness = 0.025f;
// Draw order of the field, back to front.
constexpr int kOrderDeadLine = 0;
/// The ring where the volley's first ball landed, under the boxes.
constexpr int kOrderGoal = 5;
constexpr int kOrderBoxGlow = 10;
constexpr int kOrderBox = 11;
constexpr int kOrderBall = 20;
/// The aiming arrow and the ring where a shot is refused.
constexpr int kOrderArrow = 22;
/// Area effects, above the balls and the aiming arrow.
constexpr int kOrderEffect = 30;

// Palette.
constexpr Color kBackground = Color::Hex(0x0f1633);
constexpr Color kPanel = Color::Hex(0x1c2550);
constexpr Color kAccent = Color::Hex(0x2ec4b6);
constexpr Color kGold = Color::Hex(0xffc93c);
constexpr Color kPink = Color::Hex(0xff5d8f);
constexpr Color kWhite = Color::White();
constexpr Color kDarkText = Color::Hex(0x1a1a2e);

// Interface (canvas 1080 x 1920, y downward).
/// The ad banner's strip along the top; the score row sits below it.
constexpr float kBannerHeight = 112.0f;
/// The score, coins and the gear sit just below the banner strip.
constexpr float kHudRowY = 170.0f;
/// The least width and height of any button: 44 CSS pixels on a phone 360 pixels wide, where a
/// canvas unit is a third of a pixel (132 units), with a little to spare.
constexpr float kMinButton = 140.0f;
/// RETURN and fast forward, in the bottom corners below the aiming panel (which ends at 1770).
constexpr Vec2 kBarButton{260.0f, kMinButton};
constexpr float kPlayButtonWidth = 520.0f;
constexpr float kPlayButtonHeight = 160.0f;
/// The ending screen's stack of buttons.
constexpr float kWideButtonWidth = 620.0f;
/// Reward cards: the offer's picture and the ball icons beside its counts (square, canvas units).
constexpr float kOfferPictureSize = 170.0f;
constexpr float kOfferIconSize = 70.0f;

// Canvases of their own, over the game's (0), back to front.
/// The ad-failure popup opens over whichever popup asked for the ad.
constexpr int kAdFailCanvasSortOrder = 100;
/// The local ad screen and the banner strip, above every screen of the game.
constexpr int kAdCanvasSortOrder = 1000;
/// The pause screen draws over everything, the local ad screen included.
constexpr int kPauseCanvasSortOrder = 2000;
/// The pause button sits at the right end of the score row, where the home screen's gear is, and
/// small enough to end above the top row of boxes.
constexpr float kPauseButtonSize = kMinButton;

// Audio: effect channels.
constexpr int kEffectChannels = 8;

// Frame-time overlay: font size = 2 x screen height / this (about 2% of the height).
constexpr int kFrameCheckerFontDivisor = 100;

// Pools.
constexpr int kBoxPoolSize = 80;
constexpr int kCircleBoxPoolSize = 16;
/// Per kind; a burst lasts half a second, so this covers a whole line removal and more.
constexpr int kExplosionPoolSize = 24;

} // namespace bb::layout
