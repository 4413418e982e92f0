// A linked GL ES 2.0 shader program with the attribute slots every drawing uses
// ("a_position" 0, "a_color" 1, "a_texCoord" 2) and the built-in uniforms
// ("u_mvp" world-to-clip matrix, "u_texture" sampler on unit 0). Fragment sources
// without a precision statement get mediump by default. Compile and link errors
// are logged with the shader log; the program then stays unusable (use() is a no-op).
#pragma once

#include <map>
#include <string>

#include "platform/base/Ref.h"

namespace platform {

class GLProgram : public Ref {
public:
    static GLProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    GLProgram();
    ~GLProgram() override;

    // Compiles both stages and binds the standard attributes; call link() next
    // (more attributes may be bound in between).
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    void bindAttribLocation(const std::string& name, unsigned index);
    bool link();            // also looks up the built-in uniforms
    void updateUniforms();  // looks up the built-in uniforms again
    bool isLinked() const { return linked_; }

    void use();
    // Sets "u_mvp" from the current renderer's projection and "u_texture" to unit 0.
    void setUniformsForBuiltins();

    int getUniformLocation(const std::string& name);  // -1 when absent
    int getAttribLocation(const std::string& name) const;
    void setUniformLocationWith1i(int location, int v);
    void setUniformLocationWith1f(int location, float v);
    void setUniformLocationWith2f(int location, float a, float b);
    void setUniformLocationWith3f(int location, float a, float b, float c);
    void setUniformLocationWith4f(int location, float a, float b, float c, float d);
    void setUniformLocationWithMatrix4fv(int location, const float* matrix16);

    unsigned getProgram() const { return program_; }
    // A twin that draws exactly as this program does but samples one of several
    // textures, chosen per vertex ("a_texSlot", samplers "u_slot0" …), so that quads
    // of different pictures can share a batch. Retained; null when there is none.
    void setTextureSlotsVariant(GLProgram* variant);
    GLProgram* getTextureSlotsVariant() const { return slotsVariant_; }
    // The context that owned the names is gone: they are dropped without a GL call
    // (the new context may already use the same numbers). initWithSources again next.
    void abandonNames();
    const std::string& getLog() const { return log_; }  // compile and link messages

    static std::string withDefaultPrecision(const std::string& fragmentSource);

private:
    unsigned compile(unsigned type, const std::string& source);

    unsigned program_ = 0;
    unsigned vertexShader_ = 0;
    unsigned fragmentShader_ = 0;
    bool linked_ = false;
    int mvpLocation_ = -1;
    int textureLocation_ = -1;
    GLProgram* slotsVariant_ = nullptr;
    std::map<std::string, int> uniformCache_;
    std::string log_;
};

}  // namespace platform
