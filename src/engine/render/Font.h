// Font: a TrueType face baked into glyph atlases on the CPU, one per pixel size so text is
// crisp at every window size; lays out UTF-8 text into glyph quads.
#pragma once

#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One glyph placed on a line: its box in pixels from the pen position (y up) and its atlas rect.
struct GlyphQuad {
    glm::vec2 min{0.0f}, max{0.0f};      // px, relative to the text origin (left end of the baseline)
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // in the atlas texture (v = 0 at the texture's bottom row)
};

struct TextLine {
    std::vector<GlyphQuad> glyphs;
    float width = 0.0f;     // px, advance of the whole line
    float baseline = 0.0f;  // px below the top of the text block (y down)
};

struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0.0f;       // px, widest line
    float height = 0.0f;      // px, all lines
    float lineHeight = 0.0f;  // px
    std::shared_ptr<Texture> atlas;  // the glyphs' texture (white, coverage in alpha)
};

class Font {
public:
    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Reads a .ttf file. False (logged) when it is missing or not a font.
    bool load(const std::string& path);
    bool loaded() const { return !data_.empty(); }

    // Lays out `utf8` at `pixelSize` (glyph height in px, rounded, 4..256). Lines break at "\n"
    // and, when `wrapWidth` > 0, between words that would run past it.
    TextLayout layout(std::string_view utf8, float pixelSize, float wrapWidth = 0.0f);
    // Width of the widest line, px.
    float measure(std::string_view utf8, float pixelSize);
    // Number of pixel sizes baked and kept (each is one atlas).
    std::size_t atlasCount() const { return atlases_.size(); }
    // Atlases kept at most; the one unused longest goes first (a window dragged through many
    // sizes would otherwise keep one per size).
    static constexpr std::size_t kMaxAtlases = 24;

private:
    struct Atlas;
    Atlas* atlasFor(int pixelSize);

    std::vector<unsigned char> data_;
    std::string path_;
    std::map<int, std::unique_ptr<Atlas>> atlases_;
    std::uint64_t useClock_ = 0;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view utf8);

}  // namespace engine
