// Telling GL drawn by a graphics device from GL drawn by the CPU, by its renderer string.
#include "host/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(RendererChoice, KnowsTheCpuRasterisersByName) {
  const struct {
    const char* glRenderer;
    bool software;
  } cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Software Rasterizer", true},
      {"Mesa DRI swrast", true},
      {"GDI Generic", true},
      {"D3D12 (Microsoft Basic Render Driver)", true},
      {"Apple Software Renderer", true},
      // Hardware, even where the driver's compiler is LLVM.
      {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
      {"virgl (Mesa Intel(R) Xe Graphics)", false},
      {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(host::sdl::isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

}  // namespace
