/*
 * Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), so one triangle needs no vertex
 * attributes and still covers the whole clip square.
 */
#include "engine/render/StretchShader.h"

namespace engine {

const char* const kStretchVertex = R"(#version 330 core
uniform vec2 uUvScale;
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p * uUvScale;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kStretchFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uTex;
uniform vec2 uUvMax;
void main() {
    fragColor = texture(uTex, min(vUv, uUvMax));
}
)";

}  // namespace engine
