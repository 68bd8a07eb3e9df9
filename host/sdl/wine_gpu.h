// Whether a Windows build runs under Wine, whose Direct3D and GL draw through the host's GL.
#pragma once

namespace host::sdl {

// False only under Wine on a host without a DRM render node, where every accelerated renderer is
// the host's CPU rasteriser (llvmpipe); true elsewhere, where the present path trial decides.
bool acceleratedMayBeHardware();

}  // namespace host::sdl
