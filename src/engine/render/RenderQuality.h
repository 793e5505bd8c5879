// RenderQuality: how much the 3D picture may cost. Auto picks Low on a software rasteriser
// (llvmpipe), where every per-pixel lookup shows in the frame time, and High on a GPU.
#pragma once

namespace engine {

enum class RenderQuality { Auto, Low, High };

}  // namespace engine
