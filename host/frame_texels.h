// Turning a frame's colour numbers into texture texels in one pass: the palette look-up, the
// whole-number upscale and the smooth scale after it; and which rows changed between frames.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "host/changed_rows.h"

namespace host {

// The texel each of the 256 colour numbers shows, in the texture's pixel format.
using TexelPalette = std::array<uint32_t, 256>;

// How a frame becomes texels: enlarged by whole factors, then scaled smoothly to the texture.
struct TexelScale {
  int xFactor = 1;
  int yFactor = 1;
  int textureWidth = 0;
  int textureHeight = 0;
  friend bool operator==(const TexelScale&, const TexelScale&) = default;
};

// The sharp scale of a `frameWidth` x `frameHeight` frame onto a texture of `textureWidth` x
// `textureHeight`: the smallest whole factors (at least 1) that reach it, then the shrink.
TexelScale sharpScale(int frameWidth, int frameHeight, int textureWidth, int textureHeight);

// Where one texel falls along an axis: between two frame pixels, `weight` 256ths of the way
// from the first to the second (0 when it shows one pixel alone).
struct Tap {
  int first = 0;
  int second = 0;
  int weight = 0;
  friend bool operator==(const Tap&, const Tap&) = default;
};

// The taps of `textureLength` texels over `frameLength` pixels enlarged `factor` times and then
// scaled linearly, texel centres on centres as SDL's and GL's linear sampling place them.
std::vector<Tap> tapsFor(int frameLength, int factor, int textureLength);

// Writes frames as the texels of a scaled texture.
class TexelWriter {
 public:
  // Prepares for frames of `frameWidth` x `frameHeight` turned into texels as `scale` says.
  TexelWriter(int frameWidth, int frameHeight, const TexelScale& scale);

  // The texture rows that frame rows `frameRows` show in.
  RowSpan textureRowsOf(RowSpan frameRows) const;

  // Writes texture rows `textureRows` of `pixels` in `palette`; `texels` points at the first of
  // them, rows `pitchTexels` apart.
  void write(std::span<const uint8_t> pixels, const TexelPalette& palette, RowSpan textureRows,
             uint32_t* texels, int pitchTexels);

 private:
  // One frame row scaled across the texture's width.
  struct ScaledRow {
    int frameRow = -1;
    std::vector<uint32_t> texels;
  };

  // Texture columns from `column` on: `fillCount` of them show frame pixel `first` alone, and
  // the `mixCount` after those mix two pixels as their taps say.
  struct ColumnRun {
    int column = 0;
    int first = 0;
    int fillCount = 0;
    int mixCount = 0;
  };

  // The runs `columns` fall into, each as long as it can be.
  static std::vector<ColumnRun> runsOf(const std::vector<Tap>& columns);

  // Writes frame row `frameRow` across the texture's width into `out`.
  void scaleRow(std::span<const uint8_t> pixels, const TexelPalette& palette, int frameRow,
                uint32_t* out) const;
  // Frame row `frameRow` scaled, kept in the slot that does not hold `keepRow`.
  const uint32_t* scaledRow(std::span<const uint8_t> pixels, const TexelPalette& palette,
                            int frameRow, int keepRow);
  // Frame row `frameRow` scaled if a slot holds it, else null.
  const uint32_t* keptRow(int frameRow) const;

  int frameWidth_ = 0;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<ColumnRun> runs_;
  int wholeFactor_ = 0;              // when every pixel fills this many columns alone, else 0
  size_t roundedFillRuns_ = 0;       // the leading runs whose fills may be rounded up to 4 texels
  std::array<ScaledRow, 2> scaled_;  // the two rows a blended texture row mixes
};

}  // namespace host
