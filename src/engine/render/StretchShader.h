// StretchShader: the sources of the program that stretches Low's scaled 3D view over the picture.
#pragma once

namespace engine {

// A triangle over the whole picture sampling the lower left `uUvScale` share of the scaled view's
// texture, bilinear; `uUvMax` keeps the filter off the texels past the part in use (a lower
// dynamic scale leaves older pixels there).
extern const char* const kStretchVertex;
extern const char* const kStretchFragment;

}  // namespace engine
