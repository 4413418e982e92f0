/*
 * Turns two shader sources into a program and sets its uniforms. The path is initWithSources,
 * optional extra bindAttribLocation calls, then link; createWithSources runs it in one go. The
 * linked_ flag gates everything afterwards: until it is set, use() and the uniform setters do
 * nothing and lookups answer -1. Binding goes through the gl:: state cache, and the renderer calls
 * setUniformsForBuiltins before it submits quads.
 */
#include "platform/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "platform/base/Log.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Quad.h"

namespace platform {

namespace {

// Appends the compile or link log of a shader or program (`getParameter` and `getLog`
// are the GL query pair for its kind) to `log`, and answers its status `statusName`.
bool statusWithLog(GLuint object, GLenum statusName, void (*getParameter)(GLuint, GLenum, GLint*),
                   void (*getLog)(GLuint, GLsizei, GLsizei*, GLchar*), std::string& log) {
    GLint ok = 0;
    getParameter(object, statusName, &ok);
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero, so 1 means an empty log.
    if (length > 1) {
        std::vector<char> buffer(static_cast<size_t>(length));
        getLog(object, length, nullptr, buffer.data());
        log += buffer.data();
    }
    return ok != 0;
}

}  // namespace

// A program that fails at either stage is deleted at once and the caller gets null; the reason is
// then found only in the error log, as getLog() went with the object.
GLProgram* GLProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    GLProgram* program = new GLProgram();
    if (!program->initWithSources(vertexSource, fragmentSource) || !program->link()) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}

GLProgram::GLProgram() = default;

// The twin is released before the context test, so its reference is given up even when no GL call
// can be made. GL names are deleted only while a context is current.
GLProgram::~GLProgram() {
    releaseAndNull(slotsVariant_);
    if (!gl::hasCurrentContext()) return;
    if (vertexShader_) glDeleteShader(vertexShader_);
    if (fragmentShader_) glDeleteShader(fragmentShader_);
    gl::deleteProgram(program_);
}

// A #version directive has to stay ahead of all other statements, so the precision line goes in
// after it: "#version 100\nvoid main..." becomes "#version 100\nprecision mediump float;\nvoid
// main...". A precision statement further down in the source still overrides this default from
// there on.
std::string GLProgram::withDefaultPrecision(const std::string& source) {
    static const char kHeader[] = "precision mediump float;\n";
    if (source.compare(0, 8, "#version") == 0) {
        size_t eol = source.find('\n');
        if (eol == std::string::npos) return source + "\n" + kHeader;
        return source.substr(0, eol + 1) + kHeader + source.substr(eol + 1);
    }
    return kHeader + source;
}

// Returns 0 on failure with the shader already deleted. Messages are appended to log_, so after
// both stages it may hold warnings from the vertex shader followed by those of the fragment
// shader.
unsigned GLProgram::compile(unsigned type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    if (!statusWithLog(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, log_)) {
        PLATFORM_LOG_ERROR("GLProgram: %s shader does not compile: %s",
                           type == GL_VERTEX_SHADER ? "vertex" : "fragment", log_.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The uniform cache can keep its old entries here: with linked_ false no lookup reaches it, and
// the next successful link() clears it. The twin stays attached, and its own names are not
// touched.
void GLProgram::abandonNames() {
    program_ = vertexShader_ = fragmentShader_ = 0;
    linked_ = false;
    log_.clear();
}

bool GLProgram::initWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!gl::hasCurrentContext()) {
        PLATFORM_LOG_ERROR("GLProgram: no GL context to build a program in");
        return false;
    }
    // Both stages are compiled before either result is tested, so one run logs the errors of both.
    // A stage that did compile is freed by the destructor. Only the fragment source gets the
    // precision line, because vertex shaders have a default float precision in the language.
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexSource);
    fragmentShader_ = compile(GL_FRAGMENT_SHADER, withDefaultPrecision(fragmentSource));
    if (!vertexShader_ || !fragmentShader_) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    // Attribute slots take effect at the next link, so they have to be bound before it. Naming an
    // attribute the shader lacks is not an error in GL.
    bindAttribLocation("a_position", kVertexAttribPosition);
    bindAttribLocation("a_color", kVertexAttribColor);
    bindAttribLocation("a_texCoord", kVertexAttribTexCoord);
    return true;
}

// A program retaining itself would never be freed, so that case is refused. Null clears the twin.
void GLProgram::setTextureSlotsVariant(GLProgram* variant) {
    if (variant == this) return;
    assignRetained(slotsVariant_, variant);
}

void GLProgram::bindAttribLocation(const std::string& name, unsigned index) {
    if (program_) glBindAttribLocation(program_, index, name.c_str());
}

bool GLProgram::link() {
    if (!program_) return false;
    glLinkProgram(program_);
    const bool ok = statusWithLog(program_, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, log_);
    // The shaders are still attached, so GL only marks them for deletion and frees them together
    // with the program. Zeroing the members keeps the destructor from deleting them again.
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    vertexShader_ = fragmentShader_ = 0;
    if (!ok) {
        PLATFORM_LOG_ERROR("GLProgram: program does not link: %s", log_.c_str());
        return false;
    }
    // Set before the lookup, because getUniformLocation answers -1 for a program that is not
    // linked.
    linked_ = true;
    updateUniforms();
    return true;
}

// Locations are valid for one link only, so the cached ones are dropped before the built-ins are
// looked up afresh.
void GLProgram::updateUniforms() {
    uniformCache_.clear();
    mvpLocation_ = getUniformLocation("u_mvp");
    textureLocation_ = getUniformLocation("u_texture");
}

void GLProgram::use() {
    if (linked_) gl::useProgram(program_);
}

// Without a current renderer "u_mvp" keeps its last value. A shader that leaves out either
// built-in has location -1 for it and is skipped.
void GLProgram::setUniformsForBuiltins() {
    if (!linked_) return;
    use();
    GLRenderer* renderer = GLRenderer::current();
    if (renderer && mvpLocation_ >= 0)
        glUniformMatrix4fv(mvpLocation_, 1, GL_FALSE, renderer->getProjection());
    if (textureLocation_ >= 0) glUniform1i(textureLocation_, 0);
}

// Misses are cached as well: a name the program lacks is stored as -1, so GL is asked about it
// only once per link.
int GLProgram::getUniformLocation(const std::string& name) {
    if (!linked_) return -1;
    auto it = uniformCache_.find(name);
    if (it != uniformCache_.end()) return it->second;
    int location = glGetUniformLocation(program_, name.c_str());
    uniformCache_[name] = location;
    return location;
}

int GLProgram::getAttribLocation(const std::string& name) const {
    return linked_ ? glGetAttribLocation(program_, name.c_str()) : -1;
}

// glUniform writes to the program in use, hence the use() in each of these setters. The value is
// stored in the program at once, so quads queued with it but not yet drawn will see it too; values
// that belong to one batch go through DrawExtras instead.
void GLProgram::setUniformLocationWith1i(int location, int v) {
    if (location < 0 || !linked_) return;
    use();
    glUniform1i(location, v);
}
void GLProgram::setUniformLocationWith1f(int location, float v) {
    if (location < 0 || !linked_) return;
    use();
    glUniform1f(location, v);
}
void GLProgram::setUniformLocationWith2f(int location, float a, float b) {
    if (location < 0 || !linked_) return;
    use();
    glUniform2f(location, a, b);
}
void GLProgram::setUniformLocationWith3f(int location, float a, float b, float c) {
    if (location < 0 || !linked_) return;
    use();
    glUniform3f(location, a, b, c);
}
void GLProgram::setUniformLocationWith4f(int location, float a, float b, float c, float d) {
    if (location < 0 || !linked_) return;
    use();
    glUniform4f(location, a, b, c, d);
}
// Expects 16 floats in column order, as ES 2.0 does not accept a transpose request.
void GLProgram::setUniformLocationWithMatrix4fv(int location, const float* m) {
    if (location < 0 || !linked_ || !m) return;
    use();
    glUniformMatrix4fv(location, 1, GL_FALSE, m);
}

}  // namespace platform
