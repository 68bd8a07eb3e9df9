// Median-cut palette reduction at the 6-bit precision of the VGA DAC.
#include "tools/make-assets/palette_reduction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <stdexcept>

namespace assetgen {
namespace {

// A colour in DAC levels, 0..62 each.
struct Level3 {
  int red = 0;
  int green = 0;
  int blue = 0;
  // Packs the levels into one number, six bits each, which is unique because every level is below
  // 64. Levels 1, 2, 3 give (64 + 2) * 64 + 3 = 4227.
  int key() const { return (red * 64 + green) * 64 + blue; }
  int channel(int axis) const { return axis == 0 ? red : axis == 1 ? green : blue; }
};

// One distinct canvas colour and how many pixels have it.
struct ColourCount {
  Level3 colour;
  int64_t pixels = 0;
};

// Weights that make green differences count most and blue least, as the eye does.
constexpr std::array<int, 3> channelWeight = {3, 4, 2};

int toLevel(double component) {
  return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * highestDacLevel));
}

Level3 toLevels(Rgb colour) {
  return {toLevel(colour.red), toLevel(colour.green), toLevel(colour.blue)};
}

// Weighted squared distance; no root is taken because only the order matters. Two levels apart in
// green counts 16, in blue 8.
int64_t distance(Level3 a, Level3 b) {
  int64_t sum = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const int64_t d = a.channel(axis) - b.channel(axis);
    sum += channelWeight[axis] * d * d;
  }
  return sum;
}

// Mean colour with each member counted by its pixels, rounded to whole levels. The members must
// not be empty, or the total divided by is zero.
Level3 weightedMean(const std::vector<ColourCount>& colours, const std::vector<size_t>& members) {
  std::array<double, 3> sum{};
  double total = 0;
  for (size_t member : members) {
    for (int axis = 0; axis < 3; ++axis) {
      sum[axis] +=
          static_cast<double>(colours[member].colour.channel(axis)) * colours[member].pixels;
    }
    total += static_cast<double>(colours[member].pixels);
  }
  return {static_cast<int>(std::lround(sum[0] / total)),
          static_cast<int>(std::lround(sum[1] / total)),
          static_cast<int>(std::lround(sum[2] / total))};
}

// The widest weighted axis of a box and its width.
std::pair<int, int> widestAxis(const std::vector<ColourCount>& colours,
                               const std::vector<size_t>& members) {
  int bestAxis = 0;
  // Starting below zero lets even a box without spread choose an axis; ties keep the earlier one.
  int bestWidth = -1;
  for (int axis = 0; axis < 3; ++axis) {
    int low = highestDacLevel;
    int high = 0;
    for (size_t member : members) {
      low = std::min(low, colours[member].colour.channel(axis));
      high = std::max(high, colours[member].colour.channel(axis));
    }
    // A red range of 10 weighs 30 and a green range of 8 weighs 32, so green would be split first.
    const int width = (high - low) * channelWeight[axis];
    if (width > bestWidth) {
      bestWidth = width;
      bestAxis = axis;
    }
  }
  return {bestAxis, bestWidth};
}

// Starts with one box holding all colours, splits one box in two per round, and returns the mean
// of each box. Boxes hold indices into `colours`, not copies.
std::vector<Level3> medianCut(const std::vector<ColourCount>& colours, size_t wantedColours) {
  std::vector<std::vector<size_t>> boxes(1);
  for (size_t i = 0; i < colours.size(); ++i) boxes[0].push_back(i);
  while (boxes.size() < wantedColours) {
    // Split the box that holds the most error: pixels times the square of its widest axis.
    size_t chosen = boxes.size();
    double chosenScore = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box with a single colour cannot be divided.
      if (boxes[b].size() < 2) continue;
      int64_t pixels = 0;
      for (size_t member : boxes[b]) pixels += colours[member].pixels;
      const double width = widestAxis(colours, boxes[b]).second;
      const double score = static_cast<double>(pixels) * width * width;
      // A value of boxes.size() means nothing is chosen yet, so the first divisible box is taken
      // whatever its score.
      if (chosen == boxes.size() || score > chosenScore) {
        chosen = b;
        chosenScore = score;
      }
    }
    // Every box is down to one colour, so the palette ends up smaller than asked for.
    if (chosen == boxes.size()) break;
    std::vector<size_t>& box = boxes[chosen];
    const int axis = widestAxis(colours, box).first;
    std::stable_sort(box.begin(), box.end(), [&](size_t a, size_t b) {
      return colours[a].colour.channel(axis) < colours[b].colour.channel(axis);
    });
    int64_t total = 0;
    for (size_t member : box) total += colours[member].pixels;
    int64_t running = 0;
    size_t split = 1;
    // The cut falls where half the pixels, not half the colours, are below it. Counts 5, 1, 1, 1
    // split after the first, since 2 * 5 >= 8. The bounds leave at least one colour on both sides.
    for (; split < box.size() - 1; ++split) {
      running += colours[box[split - 1]].pixels;
      if (2 * running >= total) break;
    }
    std::vector<size_t> upper(box.begin() + static_cast<std::ptrdiff_t>(split), box.end());
    box.resize(split);
    // Adding a box may move the others in memory, so `box` must not be used after this.
    boxes.push_back(std::move(upper));
  }
  std::vector<Level3> palette;
  for (const auto& box : boxes) palette.push_back(weightedMean(colours, box));
  return palette;
}

size_t nearest(const std::vector<Level3>& palette, Level3 colour) {
  size_t best = 0;
  int64_t bestDistance = std::numeric_limits<int64_t>::max();
  for (size_t i = 0; i < palette.size(); ++i) {
    const int64_t d = distance(palette[i], colour);
    // Strictly less, so on a tie the earlier entry wins; black and the pinned colours stand first.
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

// A few rounds of moving each free colour to the mean of the canvas colours nearest to it.
void refine(const std::vector<ColourCount>& colours, std::vector<Level3>& palette,
            size_t fixedCount) {
  constexpr int rounds = 4;
  for (int round = 0; round < rounds; ++round) {
    // The groups are rebuilt each round because the colours moved in the last one.
    std::vector<std::vector<size_t>> members(palette.size());
    for (size_t i = 0; i < colours.size(); ++i)
      members[nearest(palette, colours[i].colour)].push_back(i);
    // Fixed colours attract their pixels too but are never moved themselves.
    for (size_t p = fixedCount; p < palette.size(); ++p) {
      // A colour nothing is nearest to stays where it is, which also keeps weightedMean from an
      // empty group.
      if (!members[p].empty()) palette[p] = weightedMean(colours, members[p]);
    }
  }
}

// Used only to order the free colours from dark to light.
int luminance(Level3 c) {
  return 3 * c.red + 6 * c.green + c.blue;
}

}  // namespace

int byteForDacLevel(int level) {
  if (level < 0 || level > highestDacLevel) throw std::out_of_range("DAC level out of range");
  // Integer scaling to the full byte range: level 0 gives 0, 31 gives 128 and 62 gives 255.
  return (41 * level + 9) / 10;
}

// Fixes black and the pinned colours, counts the canvas colours, fills the free slots, then hands
// out indices and maps each pixel to its nearest entry.
IndexedPicture reduceToPalette(const RgbCanvas& canvas, const std::vector<PinnedColour>& pinned) {
  // Entries 0..fixedCount-1 of `palette` are black and the pinned colours; the rest are free.
  std::vector<Level3> palette = {Level3{}};
  // Runs parallel to `palette`: colour p is stored in the picture at paletteIndex[p], so both must
  // grow in step.
  std::vector<int> paletteIndex = {0};
  std::array<bool, 256> taken{};
  taken[0] = true;
  for (const PinnedColour& pin : pinned) {
    // The range is tested first because the index is then used to look into `taken`.
    if (pin.index < 1 || pin.index > 255 || taken[static_cast<size_t>(pin.index)]) {
      throw std::invalid_argument("pinned palette index must be 1..255 and used once");
    }
    taken[static_cast<size_t>(pin.index)] = true;
    palette.push_back(toLevels(pin.colour));
    paletteIndex.push_back(pin.index);
  }
  const size_t fixedCount = palette.size();

  // Keyed by level, so canvas colours that round to the same levels count as one. The map's sorted
  // order keeps the result the same from run to run.
  std::map<int, ColourCount> histogram;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Level3 colour = toLevels(canvas.at(x, y));
      ColourCount& count = histogram[colour.key()];
      count.colour = colour;
      ++count.pixels;
    }
  }
  std::vector<ColourCount> freeColours;
  for (const auto& [colourKey, count] : histogram) {
    const auto key = colourKey;  // a structured binding cannot be captured before C++20 in clang 14
    // A colour equal to a fixed one needs no slot of its own.
    const bool isFixed = std::any_of(palette.begin(), palette.end(),
                                     [&](Level3 fixed) { return fixed.key() == key; });
    if (!isFixed) freeColours.push_back(count);
  }

  const size_t freeSlots = 256 - fixedCount;
  std::vector<Level3> chosen;
  // When all colours fit they are kept exactly, and neither the cut nor the refinement runs.
  if (freeColours.size() <= freeSlots) {
    for (const ColourCount& count : freeColours) chosen.push_back(count.colour);
  } else {
    chosen = medianCut(freeColours, freeSlots);
  }
  palette.insert(palette.end(), chosen.begin(), chosen.end());
  if (freeColours.size() > freeSlots) refine(freeColours, palette, fixedCount);
  // Sorting starts after the fixed entries, whose indices are already assigned, and must come
  // before the free ones receive theirs.
  std::stable_sort(palette.begin() + static_cast<std::ptrdiff_t>(fixedCount), palette.end(),
                   [](Level3 a, Level3 b) { return luminance(a) < luminance(b); });

  // Free colours take the lowest unused indices in order: with pins at 1 and 3 they get 2, 4, 5
  // and so on.
  int nextFree = 1;
  for (size_t p = fixedCount; p < palette.size(); ++p) {
    while (taken[static_cast<size_t>(nextFree)]) ++nextFree;
    taken[static_cast<size_t>(nextFree)] = true;
    paletteIndex.push_back(nextFree);
  }

  IndexedPicture picture;
  picture.widthPx = canvas.width();
  picture.heightPx = canvas.height();
  for (size_t p = 0; p < palette.size(); ++p) {
    picture.palette[static_cast<size_t>(paletteIndex[p])] = {
        static_cast<uint8_t>(byteForDacLevel(palette[p].red)),
        static_cast<uint8_t>(byteForDacLevel(palette[p].green)),
        static_cast<uint8_t>(byteForDacLevel(palette[p].blue))};
  }
  // The nearest entry is searched once per distinct colour instead of once per pixel. The
  // histogram holds every canvas colour, so the lookup below always finds its key.
  std::map<int, uint8_t> indexForColour;
  for (const auto& [key, count] : histogram) {
    indexForColour[key] = static_cast<uint8_t>(paletteIndex[nearest(palette, count.colour)]);
  }
  picture.pixels.reserve(static_cast<size_t>(canvas.width()) * canvas.height());
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      picture.pixels.push_back(indexForColour[toLevels(canvas.at(x, y)).key()]);
    }
  }
  return picture;
}

}  // namespace assetgen
