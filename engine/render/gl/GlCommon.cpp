#include "engine/render/gl/GlCommon.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace eng::gl {

bool IsGles() {
    return !epoxy_is_desktop_gl();
}

namespace {

GLuint Compile(GLenum type, const char* body, std::string* error) {
    // The define lets a shader tell the two dialects apart where it must. Integers at full
    // precision too: the surface patterns hash with 32-bit arithmetic.
    const char* header = IsGles() ? "#version 300 es\nprecision highp float;\nprecision highp "
                                    "int;\n#define HS_GLES 1\n"
                                  : "#version 330 core\n";
    const char* sources[2] = {header, body};
    GLuint s = glCreateShader(type);
    glShaderSource(s, 2, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        if (error) *error = std::string("shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint BuildProgram(const char* vs, const char* fs, std::string* error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion; they go when the program does, so no handle
    // is left to track.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        if (error) *error = std::string("link: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

glm::mat4 RotationMatrix(Quat q) {
    // The glm::quat constructor takes w first.
    return glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
}

glm::mat4 ToMatrix(Vec3 p, Quat r, Vec3 s) {
    // Translation * rotation * scale: a vertex is scaled first, then turned, then moved.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), ToGlm(p)) * RotationMatrix(r);
    return glm::scale(m, ToGlm(s));
}

}  // namespace eng::gl
