/*
 * Turns a vertex and a fragment source into a linked program, trying a stored driver binary before
 * the compiler. The build step derives one key from the driver's identity and both sources, and
 * the same key serves the load, the removal of a refused binary and the store after a fresh link.
 * Both routes end by setting the program and emptying the uniform location map, which then fills
 * again as uniforms are first set. A GL context must be current throughout, including at
 * destruction.
 */
#include "engine/render/GlShader.h"

#include "engine/core/Log.h"

#include <optional>
#include <vector>

namespace engine {

namespace {
// Returns 0 on failure with the shader object already deleted, so the caller only has to clean up
// a stage that succeeded.
GLuint compile(std::string_view name, GLenum stage, const char* source) {
    const GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char, so an empty driver log (length 0) still prints as a terminated
        // string.
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::error("render", "shader '{}' ({}) does not compile: {}", name, stage == GL_VERTEX_SHADER ? "vertex" : "fragment",
                   log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlShader::~GlShader() {
    if (program_ != 0) {
        glDeleteProgram(program_);
    }
}

bool GlShader::build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                     const ProgramCache* cache) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    // A driver that reports zero binary formats can neither load nor return a binary, so the cache
    // is left out entirely.
    const bool cached = cache != nullptr && cache->enabled() && formats > 0;
    std::uint64_t key = 0;
    if (cached) {
        key = ProgramCache::key(driverName(), vertexSource, fragmentSource);
        if (loadBinary(name, *cache, key)) {
            return true;
        }
    }
    // Both stages compile before either result is checked, so one run logs the errors of both.
    const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    if (cached) {
        // The hint acts at link time, so it has to come before glLinkProgram for the binary to be
        // fetched afterwards.
        glProgramParameteri(p, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
    }
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::error("render", "shader '{}' does not link: {}", name, log.data());
        glDeleteProgram(p);
        return false;
    }
    program_ = p;
    // Locations belong to one linked program, so none may outlive a change of program_.
    locations_.clear();
    if (cached) {
        storeBinary(name, *cache, key);
    }
    return true;
}

// Part of the cache key: another GPU or driver version gives another key, and its binaries are not
// mixed up. A null from glGetString counts as empty text, since a std::string cannot be made from
// null.
std::string GlShader::driverName() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer != nullptr ? renderer : "") + "|" + (version != nullptr ? version : "");
}

bool GlShader::loadBinary(std::string_view name, const ProgramCache& cache, std::uint64_t key) {
    const std::optional<ProgramBinary> binary = cache.load(name, key);
    if (!binary) {
        return false;
    }
    const GLuint p = glCreateProgram();
    glProgramBinary(p, binary->format, binary->data.data(), static_cast<GLsizei>(binary->data.size()));
    GLint ok = 0;
    // The link status also tells whether glProgramBinary accepted the data, so no separate check
    // is needed.
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // A format this driver does not know sets an error; it is a cache miss, not a drawing fault.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok == 0) {
        glDeleteProgram(p);
        // Without this the same refused binary would be loaded and rejected at every start.
        cache.forget(name, key);
        Log::info("render", "the cached '{}' program was refused by the driver; compiling it again", name);
        return false;
    }
    program_ = p;
    locations_.clear();
    return true;
}

// Failing to store is never an error: the program is already linked and usable, so build still
// returns true.
void GlShader::storeBinary(std::string_view name, const ProgramCache& cache, std::uint64_t key) const {
    GLint length = 0;
    glGetProgramiv(program_, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0) {
        return;
    }
    ProgramBinary binary;
    binary.data.resize(static_cast<std::size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program_, length, &written, &format, binary.data.data());
    if (written <= 0) {
        return;
    }
    // The driver may write fewer bytes than it announced; only those written are kept.
    binary.data.resize(static_cast<std::size_t>(written));
    binary.format = format;
    if (!cache.store(name, key, binary)) {
        Log::info("render", "the '{}' program could not be cached in {}", name, cache.pathFor(name, key).string());
    }
}

GLint GlShader::location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) {
        return it->second;
    }
    const GLint loc = glGetUniformLocation(program_, uniform);
    // A missing uniform's -1 is remembered too, so the driver is asked once per name; glUniform
    // calls ignore location -1.
    locations_.emplace(uniform, loc);
    return loc;
}

}  // namespace engine
