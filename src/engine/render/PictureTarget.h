// PictureTarget: where a frame's picture (the 3D view and the UI over it) is drawn.
#pragma once

namespace engine {

enum class PictureTarget {
    // The offscreen picture at the window's size, copied to the window by GlRenderer::present and
    // read back by readPicture: what High draws, and what a screenshot reads.
    Offscreen,
    // The window's back buffer, straight: saves a full-size copy a frame on a software rasteriser,
    // but the picture cannot be read back once the buffers are swapped. Low draws this way when its
    // 3D view has a target of its own (the scaled view); otherwise the frame goes offscreen.
    Window,
};

}  // namespace engine
