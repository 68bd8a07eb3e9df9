// Encoding of 256-colour pictures as version-5 PCX files.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/make-assets/indexed_picture.h"

namespace assetgen {

// The whole PCX file for `picture`: header, run-length coded rows, marker 12, 768-byte palette.
std::vector<uint8_t> encodePcx(const IndexedPicture& picture);

}  // namespace assetgen
