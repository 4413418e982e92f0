// The programs the engine draws with, built once per GL context and shared:
// position-texture-colour (sprites), position-colour (colour layers, fades) and
// position-texture with an alpha test (masks), and the sprites' program's twin that
// picks one of up to kTextureSlots textures a vertex (the renderer batches quads of
// different pictures with it). Also holds the standard vertex shader source, for
// nodes that bring their own fragment shader.
#pragma once

#include <map>
#include <string>

#include "platform/render/GLProgram.h"

namespace platform {

class ShaderCache {
public:
    static const char* kPositionTextureColor;
    static const char* kPositionColor;
    static const char* kPositionTextureAlphaTest;
    static const char* kPositionTextureColorSlots;  // the renderer's; nodes use kPositionTextureColor
    static constexpr int kTextureSlots = 8;         // what every GL ES 2.0 fragment stage has

    static ShaderCache* getInstance();
    static void destroyInstance();  // releases every program (before the context goes)

    // Null with a log line when the key is unknown or there is no GL context.
    GLProgram* getProgram(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);  // retained
    void reloadDefaultPrograms();                                 // after a new context

    // Passes position, colour and texture coordinates through ("v_fragmentColor", "v_texCoord").
    static const char* standardVertexSource();

private:
    ShaderCache() = default;
    ~ShaderCache();
    GLProgram* buildDefault(const std::string& key);
    static bool buildDefaultInto(GLProgram* program, const std::string& key);

    std::map<std::string, GLProgram*> programs_;
};

}  // namespace platform
