#include "platform/render/ShaderCache.h"

#include "platform/base/Log.h"
#include "platform/render/GLStateCache.h"

namespace platform {

const char* ShaderCache::kPositionTextureColor = "position-texture-color";
const char* ShaderCache::kPositionColor = "position-color";
const char* ShaderCache::kPositionTextureAlphaTest = "position-texture-alpha-test";

namespace {

ShaderCache* s_instance = nullptr;

const char kVertex[] = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_mvp;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main() {
    gl_Position = u_mvp * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

const char kTextureColorFragment[] = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char kColorFragment[] = R"(varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

const char kAlphaTestFragment[] = R"(varying vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_alphaValue;
void main() {
    vec4 texColor = texture2D(u_texture, v_texCoord);
    if (texColor.a <= u_alphaValue) discard;
    gl_FragColor = texColor;
}
)";

}  // namespace

const char* ShaderCache::standardVertexSource() {
    return kVertex;
}

ShaderCache* ShaderCache::getInstance() {
    if (!s_instance) s_instance = new ShaderCache();
    return s_instance;
}

void ShaderCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ShaderCache::~ShaderCache() {
    for (auto& entry : programs_)
        entry.second->release();
}

bool ShaderCache::buildDefaultInto(GLProgram* program, const std::string& key) {
    const char* fragment = nullptr;
    if (key == kPositionTextureColor)
        fragment = kTextureColorFragment;
    else if (key == kPositionColor)
        fragment = kColorFragment;
    else if (key == kPositionTextureAlphaTest)
        fragment = kAlphaTestFragment;
    if (!fragment) return false;
    if (!program->initWithSources(kVertex, fragment) || !program->link()) return false;
    if (key == kPositionTextureAlphaTest)
        program->setUniformLocationWith1f(program->getUniformLocation("u_alphaValue"), 0.0f);
    return true;
}

GLProgram* ShaderCache::buildDefault(const std::string& key) {
    GLProgram* program = new GLProgram();
    if (!buildDefaultInto(program, key)) {
        program->release();
        return nullptr;
    }
    return program;
}

GLProgram* ShaderCache::getProgram(const std::string& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second;
    if (!gl::hasCurrentContext()) return nullptr;
    GLProgram* program = buildDefault(key);
    if (!program) {
        PLATFORM_LOG_ERROR("ShaderCache: no program '%s'", key.c_str());
        return nullptr;
    }
    programs_[key] = program;
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    program->retain();
    auto it = programs_.find(key);
    if (it != programs_.end()) it->second->release();
    programs_[key] = program;
}

void ShaderCache::reloadDefaultPrograms() {
    // Sprites keep the program objects they were given, so each is rebuilt in place;
    // the old names died with the old context and may already be taken in the new one.
    for (const char* key : {kPositionTextureColor, kPositionColor, kPositionTextureAlphaTest}) {
        auto it = programs_.find(key);
        if (it == programs_.end()) {
            getProgram(key);
            continue;
        }
        it->second->abandonNames();
        if (!buildDefaultInto(it->second, key)) PLATFORM_LOG_ERROR("ShaderCache: '%s' not rebuilt", key);
    }
}

}  // namespace platform
