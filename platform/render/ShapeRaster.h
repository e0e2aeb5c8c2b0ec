// Anti-aliased shapes painted into an RgbaImage, for the art made at start-up.
//
// Every shape is a signed distance in pixels turned into coverage over one pixel, then laid over
// what is already there ("over" compositing), so shapes can be stacked into icons. Coordinates are
// in pixels of the image, origin top left; a pixel's centre is at +0.5.
//
// A raster may be limited to a band of rows: it then touches only those, and paints them exactly
// as the whole image's painting would, so a big picture can be painted in bands side by side.
#pragma once

#include "platform/Color.h"
#include "platform/Vec2.h"
#include "platform/render/RgbaImage.h"

namespace bb {

class ShapeRaster {
public:
    explicit ShapeRaster(RgbaImage& image) : image_(image), rowTop_(0), rowBottom_(image.height) {}
    /// Paints rows `top` to `bottom` (excluded) only.
    ShapeRaster(RgbaImage& image, int top, int bottom);

    /// A rectangle with rounded corners; radius is clamped to half the shorter side.
    void RoundedRect(float x, float y, float w, float h, float radius, Color color);
    void Circle(Vec2 centre, float radius, Color color);
    /// A ring between radius - thickness and radius.
    void Ring(Vec2 centre, float radius, float thickness, Color color);
    /// A soft disc: full colour at the centre, fading to nothing at `radius`.
    void Glow(Vec2 centre, float radius, Color color);
    /// A thick line with round ends.
    void Capsule(Vec2 a, Vec2 b, float radius, Color color);
    /// A filled triangle.
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color color);
    /// A vertical gradient over the whole image.
    void VerticalGradient(Color top, Color bottom);

private:
    template <typename Distance> void Paint(float x0, float y0, float x1, float y1, Color color, Distance d);
    void Over(int x, int y, Color color, float coverage);

    RgbaImage& image_;
    int rowTop_;
    int rowBottom_;
};

} // namespace bb
