// A true-colour drawing surface: pictures are painted here, then reduced to 256 colours.
#pragma once

#include <functional>
#include <vector>

namespace assetgen {

// A colour with components from 0 (dark) to 1 (full).
struct Rgb {
  double red = 0;
  double green = 0;
  double blue = 0;
};

// The colour `amount` of the way from `from` to `to` (0 gives `from`, 1 gives `to`).
Rgb mix(Rgb from, Rgb to, double amount);
// `colour` with every component multiplied by `factor`.
Rgb scaled(Rgb colour, double factor);
// A colour given as 0..255 components, as in a paint program.
Rgb rgb255(int red, int green, int blue);

// Mode 13h pixels are 1.2 times as tall as wide on a 4:3 monitor; round things are drawn as
// ellipses this much flatter so that they look round there.
inline constexpr double pixelAspect = 1.2;

// A width x height grid of colours with the drawing operations the pictures need.
class RgbCanvas {
 public:
  // A canvas filled with `background`.
  RgbCanvas(int widthPx, int heightPx, Rgb background = {});

  // Width in pixels.
  int width() const { return widthPx; }
  // Height in pixels.
  int height() const { return heightPx; }
  // Whether (x, y) is on the canvas.
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < widthPx && y < heightPx; }
  // The colour at (x, y), which must be on the canvas.
  Rgb at(int x, int y) const;

  // Sets one pixel; pixels off the canvas are ignored, as for every operation below.
  void set(int x, int y, Rgb colour);
  // Covers one pixel with `colour` at opacity `alpha` (0..1).
  void blend(int x, int y, Rgb colour, double alpha);
  // Adds `light` to one pixel, for glows.
  void add(int x, int y, Rgb light);
  // Fills a rectangle with one colour.
  void fillRect(int x, int y, int w, int h, Rgb colour);
  // Fills a rectangle with a top-to-bottom gradient.
  void fillVerticalGradient(int x, int y, int w, int h, Rgb top, Rgb bottom);
  // Paints the pixels inside `inside` (a test on continuous coordinates, pixel centres at +0.5)
  // within the box, with edge pixels blended by their covered fraction (4x4 samples).
  void fillShape(int left, int top, int right, int bottom,
                 const std::function<bool(double x, double y)>& inside, Rgb colour);
  // Fills an ellipse with smooth edges.
  void fillEllipse(double centreX, double centreY, double radiusX, double radiusY, Rgb colour);
  // Adds a soft round glow that fades to nothing at the radii.
  void addGlow(double centreX, double centreY, double radiusX, double radiusY, Rgb light);
  // Fills a polygon given by its corners, pixels whose centres lie inside (no smoothing).
  void fillPolygon(const std::vector<std::pair<double, double>>& corners, Rgb colour);

 private:
  int widthPx = 0;
  int heightPx = 0;
  std::vector<Rgb> pixels;
};

}  // namespace assetgen
