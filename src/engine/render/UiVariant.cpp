/*
 * Maps a quad's shape and fill to a program; a radially filled box needs Full, as Box lacks that
 * cut.
 */
#include "engine/render/UiVariant.h"

#include "engine/render/UiGeometry.h"

namespace engine {

UiVariant uiVariantFor(UiShapeKind kind, int fillDirection) {
    if (kind == UiShapeKind::Glyph) {
        return UiVariant::Glyph;
    }
    const bool box = kind == UiShapeKind::Rect || kind == UiShapeKind::RoundedRect;
    return box && fillDirection != 3 ? UiVariant::Box : UiVariant::Full;
}

}  // namespace engine
