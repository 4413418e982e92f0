/*
 * Builds the default GL programs on first request and hands out shared pointers that the cache
 * owns. On a miss getProgram() has buildDefault() make the object, which buildDefaultInto()
 * compiles, links and gives its fixed uniform values; reloadDefaultPrograms() repeats that last
 * step on objects already handed out. Asking for the plain sprite program also builds its
 * multi-texture twin and attaches it. A build needs a current GL context, and a caller that keeps
 * a program longer than the cache does must retain it.
 */
#include "platform/render/ShaderCache.h"

#include <string>

#include "platform/base/Log.h"
#include "platform/render/GLStateCache.h"
#include "platform/render/Quad.h"

namespace platform {

const char* ShaderCache::kPositionTextureColor = "position-texture-color";
const char* ShaderCache::kPositionColor = "position-color";
const char* ShaderCache::kPositionTextureAlphaTest = "position-texture-alpha-test";
const char* ShaderCache::kPositionTextureColorSlots = "position-texture-color-slots";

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

// The same vertex stage passing on which of the batch's textures the quad samples.
const char kSlotsVertex[] = R"(attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
attribute float a_texSlot;
uniform mat4 u_mvp;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying float v_texSlot;
void main() {
    gl_Position = u_mvp * a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
    v_texSlot = a_texSlot;
}
)";

// The sprites' fragment stage with the sampler chosen by slot; the colour comes out
// exactly as from kTextureColorFragment. GLSL ES 1.00 cannot index samplers by a
// varying, hence the chain (the slot is one whole number over a quad; the halves
// guard against interpolation).
const char kSlotsFragment[] = R"(varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
varying float v_texSlot;
uniform sampler2D u_slot0;
uniform sampler2D u_slot1;
uniform sampler2D u_slot2;
uniform sampler2D u_slot3;
uniform sampler2D u_slot4;
uniform sampler2D u_slot5;
uniform sampler2D u_slot6;
uniform sampler2D u_slot7;
vec4 slotColor() {
    if (v_texSlot < 3.5) {
        if (v_texSlot < 1.5) {
            if (v_texSlot < 0.5) return texture2D(u_slot0, v_texCoord);
            return texture2D(u_slot1, v_texCoord);
        }
        if (v_texSlot < 2.5) return texture2D(u_slot2, v_texCoord);
        return texture2D(u_slot3, v_texCoord);
    }
    if (v_texSlot < 5.5) {
        if (v_texSlot < 4.5) return texture2D(u_slot4, v_texCoord);
        return texture2D(u_slot5, v_texCoord);
    }
    if (v_texSlot < 6.5) return texture2D(u_slot6, v_texCoord);
    return texture2D(u_slot7, v_texCoord);
}
void main() {
    gl_FragColor = v_fragmentColor * slotColor();
}
)";

const char kColorFragment[] = R"(varying vec4 v_fragmentColor;
void main() {
    gl_FragColor = v_fragmentColor;
}
)";

// The output is the texel alone: the vertex colour that kVertex passes on is not read here, so
// tinting or fading by vertex colour has no effect with this program.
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

// Clearing the pointer lets the next getInstance() start with an empty cache, which builds its
// programs again on demand.
void ShaderCache::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

ShaderCache::~ShaderCache() {
    for (auto& entry : programs_)
        entry.second->release();
}

// Fills an object the caller already holds, so the same steps serve a new program and one being
// rebuilt. On failure it returns false and leaves the reference with the caller.
bool ShaderCache::buildDefaultInto(GLProgram* program, const std::string& key) {
    if (key == kPositionTextureColorSlots) {
        if (!program->initWithSources(kSlotsVertex, kSlotsFragment)) return false;
        // An attribute binding takes effect at the next link, so this has to stand between
        // compiling and link().
        program->bindAttribLocation("a_texSlot", kVertexAttribTexSlot);
        if (!program->link()) return false;
        // A sampler uniform holds a texture unit number: u_slot0 reads unit 0, and so on to
        // u_slot7 and unit 7. Uniform values belong to the linked program and a link resets them,
        // so they are set after it, once per build.
        for (int slot = 0; slot < kTextureSlots; ++slot)
            program->setUniformLocationWith1i(program->getUniformLocation("u_slot" + std::to_string(slot)),
                                              slot);
        return true;
    }
    const char* fragment = nullptr;
    if (key == kPositionTextureColor)
        fragment = kTextureColorFragment;
    else if (key == kPositionColor)
        fragment = kColorFragment;
    else if (key == kPositionTextureAlphaTest)
        fragment = kAlphaTestFragment;
    if (!fragment) return false;
    if (!program->initWithSources(kVertex, fragment) || !program->link()) return false;
    // The shader discards alpha up to and including this value, so 0 drops just the fully
    // transparent texels; an alpha of 1/255 is still drawn.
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
    // Tested after the lookup, so a program built earlier is still returned when no context is
    // current.
    if (!gl::hasCurrentContext()) return nullptr;
    GLProgram* program = buildDefault(key);
    if (!program) {
        PLATFORM_LOG_ERROR("ShaderCache: no program '%s'", key.c_str());
        return nullptr;
    }
    // The twin is requested under a different key, so the nested getProgram() call goes one level
    // deep and stops. If the twin cannot be built, the plain program is passed null and is still
    // returned.
    programs_[key] = program;
    // Sprites draw with the plain program; the renderer batches them with its twin.
    if (key == kPositionTextureColor) program->setTextureSlotsVariant(getProgram(kPositionTextureColorSlots));
    return program;
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
    if (!program) return;
    // Retained before the old entry is released: adding the same program again under its key would
    // otherwise drop what may be its last reference.
    program->retain();
    auto it = programs_.find(key);
    if (it != programs_.end()) it->second->release();
    programs_[key] = program;
}

void ShaderCache::reloadDefaultPrograms() {
    // Sprites keep the program objects they were given, so each is rebuilt in place;
    // the old names died with the old context and may already be taken in the new one.
    for (const char* key :
         {kPositionTextureColor, kPositionColor, kPositionTextureAlphaTest, kPositionTextureColorSlots}) {
        auto it = programs_.find(key);
        // A default that was not in the map has no old object to keep, so it goes through the
        // normal first build.
        if (it == programs_.end()) {
            getProgram(key);
            continue;
        }
        it->second->abandonNames();
        if (!buildDefaultInto(it->second, key)) PLATFORM_LOG_ERROR("ShaderCache: '%s' not rebuilt", key);
    }
}

}  // namespace platform
