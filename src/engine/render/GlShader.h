// GlShader: one linked GL program with cached uniform locations (only with a live GL context).
#pragma once

#include "engine/render/ProgramCache.h"

#include <epoxy/gl.h>

#include <cstdint>

#include <string>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

namespace engine {

class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Compiles and links; false (and a log line naming `name`) on a compile or link error. With
    // a cache (and a driver that offers program binaries) a cached binary is used instead, and a
    // freshly linked program is stored; a refused binary is dropped and the sources compiled.
    bool build(std::string_view name, const char* vertexSource, const char* fragmentSource,
               const ProgramCache* cache = nullptr);
    bool valid() const { return program_ != 0; }
    void use() const { glUseProgram(program_); }

    GLint location(const char* uniform);
    void set(const char* uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const char* uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const char* uniform, const glm::vec2& v) { glUniform2f(location(uniform), v.x, v.y); }
    void set(const char* uniform, const glm::vec3& v) { glUniform3f(location(uniform), v.x, v.y, v.z); }
    void set(const char* uniform, const glm::vec4& v) { glUniform4f(location(uniform), v.x, v.y, v.z, v.w); }
    void set(const char* uniform, const glm::mat3& m) { glUniformMatrix3fv(location(uniform), 1, GL_FALSE, &m[0][0]); }
    void set(const char* uniform, const glm::mat4& m) { glUniformMatrix4fv(location(uniform), 1, GL_FALSE, &m[0][0]); }

private:
    static std::string driverName();
    bool loadBinary(std::string_view name, const ProgramCache& cache, std::uint64_t key);
    void storeBinary(std::string_view name, const ProgramCache& cache, std::uint64_t key) const;

    GLuint program_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine
