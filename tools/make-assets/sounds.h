// The game's four sounds, synthesised from scratch.
#pragma once

#include "tools/make-assets/wav_writer.h"

namespace assetgen {

// "Song.wav": a dark minor-key title tune, about 13 s, 11025 Hz stereo.
PcmSound makeTitleSong();

// "schuss.wav": a gunshot, a crack and a loud bang over a low thump with an echo off the houses,
// 22050 Hz mono.
PcmSound makeGunshot();

// "dat2.wav": a hit person's falling cry, a voiced "aaargh", 11025 Hz mono.
PcmSound makeCry();

// "dat3.wav": a sheep's deeply quavering "mäh", its "m" short and soft, 8000 Hz mono.
PcmSound makeBleat();

}  // namespace assetgen
