/*
 * Loads a TrueType file and turns strings into positioned glyph quads. load keeps the file's
 * bytes, because glyphs are rasterized later, when a pixel size is first asked for. layout gets
 * the atlas for its size from atlasFor, decodes the UTF-8, breaks it into lines and places a quad
 * per visible glyph. Atlases are cached by pixel size and the least recently used one makes room
 * for a new one. Without a loaded font a layout comes back empty.
 */
#include "engine/render/Font.h"

#include "engine/core/Log.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace engine {

namespace {
// Latin-1 plus the few extra signs the game's texts use.
struct Range {
    char32_t first;
    int count;
};
// First code point and count: 95 from 32 reach 126, 96 from 160 reach 255, which leaves out the
// control codes between. That makes 200 glyphs in each atlas; other characters fall back to '?' in
// layout.
constexpr Range kRanges[] = {{32, 95}, {160, 96}, {0x2022, 1}, {0x2026, 1}, {0x20AC, 1}, {0x2190, 4}, {0x2605, 2}};
}  // namespace

// One baked size. The glyph boxes keep the packer's top-down pixel rows while the texture is
// flipped, so texture coordinates must flip v.
struct Font::Atlas {
    int pixelSize = 0;
    std::uint64_t lastUse = 0;
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f;
    std::map<char32_t, stbtt_packedchar> glyphs;
    std::shared_ptr<Texture> texture;
};

// Malformed input never stops the decoding: a bad or cut-off sequence yields U+FFFD and skips one
// byte, so the next lead byte is found again. E2 82 AC gives 2, then 0x82, then 0x20AC; E2 82 at
// the end of the string gives two U+FFFD.
std::vector<char32_t> decodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        bool ok = i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
            } else {
                cp = (cp << 6) | (cc & 0x3F);
            }
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

Font::Font() = default;
Font::~Font() = default;

// The new file is checked in a local buffer first, so a failed load leaves the previous font in
// use. On success the cached atlases go, as they were baked from the old bytes.
bool Font::load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Log::error("render", "font file '{}' cannot be read; text will not show", path);
        return false;
    }
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (data.size() < 12 || stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)) == 0) {
        Log::error("render", "'{}' is not a TrueType font; text will not show", path);
        return false;
    }
    data_ = std::move(data);
    path_ = path;
    atlases_.clear();
    return true;
}

Font::Atlas* Font::atlasFor(int pixelSize) {
    // Clamped before the lookup, so sizes 256 and 300 share one atlas and layout places its glyphs
    // at 256.
    pixelSize = std::clamp(pixelSize, 4, 256);
    ++useClock_;
    auto it = atlases_.find(pixelSize);
    if (it != atlases_.end()) {
        it->second->lastUse = useClock_;
        return it->second.get();
    }
    if (data_.empty()) {
        return nullptr;
    }
    // useClock_ rises with each call, so the smallest lastUse is the atlas unused for longest. A
    // TextLayout that still holds its texture keeps that alive through the shared_ptr.
    if (atlases_.size() >= kMaxAtlases) {
        auto oldest = std::min_element(atlases_.begin(), atlases_.end(),
                                       [](const auto& a, const auto& b) { return a.second->lastUse < b.second->lastUse; });
        atlases_.erase(oldest);
    }
    auto atlas = std::make_unique<Atlas>();
    atlas->lastUse = useClock_;
    atlas->pixelSize = pixelSize;
    stbtt_fontinfo info;
    stbtt_InitFont(&info, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0));
    // With this scale ascent minus descent equals pixelSize; descent is normally negative, below
    // the baseline.
    const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    atlas->ascent = static_cast<float>(ascent) * scale;
    atlas->descent = static_cast<float>(descent) * scale;
    atlas->lineGap = static_cast<float>(gap) * scale;

    int total = 0;
    for (const Range& r : kRanges) {
        total += r.count;
    }
    // Start from an estimate of the glyph area and grow until everything fits, doubling the
    // shorter side each time: an atlas at most twice the room it needs, where a square one could
    // take four times (a 2048² texture for a title size is 16 MB to fill and upload).
    const float cell = static_cast<float>(pixelSize) * 1.25f + 2.0f;
    // Worked for 22 px: cell is 29.5, and 29.5 * 29.5 * 200 * 0.75 is about 130,538 pixels, so the
    // sides double in turn up to 512 x 256 = 131,072.
    int width = 64, height = 64;
    auto grow = [&width, &height] { (height < width ? height : width) *= 2; };
    while (static_cast<float>(width) * static_cast<float>(height) < cell * cell * static_cast<float>(total) * 0.75f) {
        grow();
    }
    std::vector<unsigned char> bitmap;
    std::vector<std::vector<stbtt_packedchar>> chars;
    // Each try starts with a cleared bitmap, since a failed one leaves some glyphs behind. On
    // success the break skips grow(), so width and height still match the bitmap read below.
    for (int attempt = 0; attempt < 8; ++attempt, grow()) {
        bitmap.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        chars.assign(std::size(kRanges), {});
        std::vector<stbtt_pack_range> ranges;
        for (std::size_t i = 0; i < std::size(kRanges); ++i) {
            chars[i].resize(static_cast<std::size_t>(kRanges[i].count));
            stbtt_pack_range pr{};
            pr.font_size = static_cast<float>(pixelSize);
            pr.first_unicode_codepoint_in_range = static_cast<int>(kRanges[i].first);
            pr.num_chars = kRanges[i].count;
            // The packer writes through this pointer, so chars[i] gets its full size first and
            // must not be resized before packing ends.
            pr.chardata_for_range = chars[i].data();
            ranges.push_back(pr);
        }
        stbtt_pack_context pc;
        if (stbtt_PackBegin(&pc, bitmap.data(), width, height, 0, 1, nullptr) == 0) {
            continue;
        }
        // Glyphs missing from the face pack as empty boxes; only running out of room fails.
        const int ok = stbtt_PackFontRanges(&pc, data_.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pc);
        if (ok != 0) {
            break;
        }
    }
    for (std::size_t i = 0; i < std::size(kRanges); ++i) {
        for (int k = 0; k < kRanges[i].count && k < static_cast<int>(chars[i].size()); ++k) {
            atlas->glyphs.emplace(kRanges[i].first + static_cast<char32_t>(k), chars[i][static_cast<std::size_t>(k)]);
        }
    }
    // The texture keeps GL's bottom-up rows; the packer wrote top-down.
    auto tex = std::make_shared<Texture>(width, height, glm::u8vec4(255, 255, 255, 0));
    tex->name = path_ + "@" + std::to_string(pixelSize);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char a = bitmap[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
            // The texture starts white with zero alpha, so uncovered pixels need no write. Bitmap
            // row 0 lands in texture row height - 1.
            if (a != 0) {
                tex->setPixel(x, height - 1 - y, glm::u8vec4(255, 255, 255, a));
            }
        }
    }
    tex->smooth = false;
    atlas->texture = std::move(tex);
    Atlas* raw = atlas.get();
    atlases_.emplace(pixelSize, std::move(atlas));
    return raw;
}

TextLayout Font::layout(std::string_view utf8, float pixelSize, float wrapWidth) {
    TextLayout out;
    Atlas* atlas = atlasFor(static_cast<int>(std::lround(pixelSize)));
    if (atlas == nullptr) {
        return out;
    }
    out.atlas = atlas->texture;
    const float atlasWidth = static_cast<float>(atlas->texture->width());
    const float atlasHeight = static_cast<float>(atlas->texture->height());
    out.lineHeight = std::ceil(atlas->ascent - atlas->descent + atlas->lineGap);
    const std::vector<char32_t> text = decodeUtf8(utf8);

    // Code points outside the atlas, U+FFFD and tabs among them, show as '?'.
    auto glyphOf = [&](char32_t c) -> const stbtt_packedchar* {
        auto g = atlas->glyphs.find(c);
        if (g == atlas->glyphs.end()) {
            g = atlas->glyphs.find(U'?');
        }
        return g == atlas->glyphs.end() ? nullptr : &g->second;
    };
    auto advanceOf = [&](char32_t c) {
        const stbtt_packedchar* g = glyphOf(c);
        return g != nullptr ? g->xadvance : 0.0f;
    };

    // Break into lines first (explicit breaks, then word wrap), then place glyphs.
    std::vector<std::vector<char32_t>> lines(1);
    // Dropping '\r' makes "\r\n" a single break. Empty text still gives one empty line, and so one
    // line of height.
    for (char32_t c : text) {
        if (c == U'\n') {
            lines.emplace_back();
        } else if (c != U'\r') {
            lines.back().push_back(c);
        }
    }
    // Greedy wrap by words; zero or less turns it off. With advances of 10 and a width of 50, "ab
    // cd ef" becomes "ab cd" (exactly 50 still fits) and "ef". Runs of spaces shrink to one, and
    // those at either end of a line vanish. A word wider than the limit is not split but overflows
    // on its own line.
    if (wrapWidth > 0.0f) {
        std::vector<std::vector<char32_t>> wrapped;
        for (const auto& line : lines) {
            std::vector<char32_t> current;
            float width = 0.0f;
            std::size_t i = 0;
            while (i < line.size()) {
                std::size_t j = i;
                float word = 0.0f;
                while (j < line.size() && line[j] != U' ') {
                    word += advanceOf(line[j]);
                    ++j;
                }
                const float space = current.empty() ? 0.0f : advanceOf(U' ');
                if (!current.empty() && width + space + word > wrapWidth) {
                    wrapped.push_back(current);
                    current.clear();
                    width = 0.0f;
                } else if (!current.empty()) {
                    current.push_back(U' ');
                    width += space;
                }
                current.insert(current.end(), line.begin() + static_cast<std::ptrdiff_t>(i), line.begin() + static_cast<std::ptrdiff_t>(j));
                width += word;
                i = j;
                while (i < line.size() && line[i] == U' ') {
                    ++i;
                }
            }
            // Also runs for an empty line, which keeps blank lines in the text.
            wrapped.push_back(current);
        }
        lines = std::move(wrapped);
    }

    float baseline = std::round(atlas->ascent);
    for (const auto& chars : lines) {
        TextLine line;
        line.baseline = baseline;
        float pen = 0.0f;
        for (char32_t c : chars) {
            const stbtt_packedchar* g = glyphOf(c);
            if (g == nullptr) {
                continue;
            }
            // A glyph without a box, such as a space, gets no quad but still moves the pen.
            if (g->x1 > g->x0 && g->y1 > g->y0) {
                GlyphQuad q;
                // The packer's y offsets grow downward from the baseline, the quad's upward, so
                // signs and roles swap: yoff = -20 and yoff2 = 4 give y from -4 to 20.
                q.min = glm::vec2(pen + g->xoff, -g->yoff2);
                q.max = glm::vec2(pen + g->xoff2, -g->yoff);
                // Undoes the row flip made in atlasFor: the box's lower edge y1 becomes the
                // smaller v.
                q.uvMin = glm::vec2(static_cast<float>(g->x0) / atlasWidth, 1.0f - static_cast<float>(g->y1) / atlasHeight);
                q.uvMax = glm::vec2(static_cast<float>(g->x1) / atlasWidth, 1.0f - static_cast<float>(g->y0) / atlasHeight);
                line.glyphs.push_back(q);
            }
            pen += g->xadvance;
        }
        line.width = pen;
        out.width = std::max(out.width, pen);
        out.lines.push_back(std::move(line));
        baseline += out.lineHeight;
    }
    out.height = out.lineHeight * static_cast<float>(out.lines.size());
    return out;
}

// Runs a full layout, which may bake an atlas, and returns the widest line.
float Font::measure(std::string_view utf8, float pixelSize) { return layout(utf8, pixelSize).width; }

}  // namespace engine
