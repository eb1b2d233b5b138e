// Private to the GL backend: GL and glm includes, shader building, small GL helpers.
// Shaders are written in the common subset of GLSL 3.30 and GLSL ES 3.00; the version line is
// chosen at compile time from the context (desktop "330 core", phones "300 es").
#pragma once

#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>

#include "engine/core/Math.h"

namespace eng::gl {

// Compiles and links a program; 0 and a reason on failure.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, std::string* error);
// True on an OpenGL ES context.
bool IsGles();

inline glm::vec3 ToGlm(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline glm::vec4 ToGlm(Color c) {
    return {c.r, c.g, c.b, c.a};
}
glm::mat4 ToMatrix(Vec3 position, Quat rotation, Vec3 scale);
glm::mat4 RotationMatrix(Quat q);

}  // namespace eng::gl
