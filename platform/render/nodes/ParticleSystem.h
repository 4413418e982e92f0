// Quad particle systems as particle-designer plists describe them: a gravity
// emitter (speed, angle, gravity, radial and tangential acceleration) or a radius
// emitter (particles circling in or out), colours, sizes and spins that change
// over each particle's life, and an emission rate of maxParticles / life. Chance
// comes from a generator the system owns, so one seed always gives one picture.
// Every live particle is one quad sent to the GL renderer in a single batch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Value.h"
#include "platform/render/BlendFunc.h"
#include "platform/render/Quad.h"
#include "platform/scene/Node.h"

namespace platform {

class Texture2D;

struct Particle {
    Point pos;       // from the emitter's origin, in the emitter's space
    Point startPos;  // where the emitter was at birth (world for Free, parent space for Relative)
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees, clockwise
    float timeToLive = 0;
    // gravity emitter
    Point dir;
    float radialAccel = 0, tangentialAccel = 0;
    // radius emitter
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radians
};

class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were born when the emitter moves. Relative:
    // they follow the emitter's parent but not the emitter. Grouped: they follow the emitter.
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };

    static constexpr float kDurationInfinity = -1;
    static constexpr float kStartSizeEqualToEndSize = -1;
    static constexpr float kStartRadiusEqualToEndRadius = -1;
    // Files asking for more particles than this are refused as malformed.
    static constexpr unsigned kMaxParticles = 20000;

    // Null with one log line when the file is missing or malformed or its picture cannot be had.
    static ParticleSystem* create(const std::string& plistFile);
    // `folder` is where textureFileName is looked for first ("" = the search paths only);
    // `textureKey` names an embedded picture in the texture cache.
    static ParticleSystem* createWithDictionary(const ValueDict& dict, const std::string& folder,
                                                const std::string& textureKey = "");
    // An empty system for code to configure (no texture: it draws nothing until given one).
    static ParticleSystem* createWithTotalParticles(unsigned count);

    bool initWithFile(const std::string& plistFile);
    bool initWithDictionary(const ValueDict& dict, const std::string& folder, const std::string& textureKey);
    bool initWithTotalParticles(unsigned count);

    void onEnter() override;  // starts the per-frame update
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

    // ---- running
    void stopSystem();   // no new particles; the live ones finish their lives
    void resetSystem();  // starts again from the beginning, live particles gone
    bool isActive() const { return active_; }
    bool isFull() const { return particles_.size() >= totalParticles_; }
    unsigned getParticleCount() const { return unsigned(particles_.size()); }
    const std::vector<Particle>& getParticles() const { return particles_; }
    float getElapsed() const { return elapsed_; }
    void setAutoRemoveOnFinish(bool remove) { autoRemoveOnFinish_ = remove; }  // leaves the parent once done
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setRandomSeed(uint64_t seed);

    // ---- the emitter
    void setEmitterMode(Mode mode) { mode_ = mode; }
    Mode getEmitterMode() const { return mode_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setTotalParticles(unsigned count);  // capped at kMaxParticles
    unsigned getTotalParticles() const { return totalParticles_; }
    void setDuration(float seconds) { duration_ = seconds; }  // kDurationInfinity: endless
    float getDuration() const { return duration_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    float getEmissionRate() const { return emissionRate_; }
    void setSourcePosition(const Point& p) { sourcePosition_ = p; }
    const Point& getSourcePosition() const { return sourcePosition_; }
    void setPosVar(const Point& v) { posVar_ = v; }
    const Point& getPosVar() const { return posVar_; }
    void setLife(float v) { life_ = v; }
    float getLife() const { return life_; }
    void setLifeVar(float v) { lifeVar_ = v; }
    float getLifeVar() const { return lifeVar_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }

    // ---- gravity emitter
    void setGravity(const Point& g) { gravity_ = g; }
    const Point& getGravity() const { return gravity_; }
    void setSpeed(float v) { speed_ = v; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float v) { speedVar_ = v; }
    float getSpeedVar() const { return speedVar_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float getRadialAccel() const { return radialAccel_; }
    void setRadialAccelVar(float v) { radialAccelVar_ = v; }
    float getRadialAccelVar() const { return radialAccelVar_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float getTangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccelVar(float v) { tangentialAccelVar_ = v; }
    float getTangentialAccelVar() const { return tangentialAccelVar_; }

    // ---- radius emitter
    void setStartRadius(float v) { startRadius_ = v; }
    float getStartRadius() const { return startRadius_; }
    void setStartRadiusVar(float v) { startRadiusVar_ = v; }
    float getStartRadiusVar() const { return startRadiusVar_; }
    void setEndRadius(float v) { endRadius_ = v; }  // kStartRadiusEqualToEndRadius: no change
    float getEndRadius() const { return endRadius_; }
    void setEndRadiusVar(float v) { endRadiusVar_ = v; }
    float getEndRadiusVar() const { return endRadiusVar_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float getRotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecondVar(float degrees) { rotatePerSecondVar_ = degrees; }
    float getRotatePerSecondVar() const { return rotatePerSecondVar_; }

    // ---- looks over a particle's life
    void setStartSize(float v) { startSize_ = v; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float v) { startSizeVar_ = v; }
    float getStartSizeVar() const { return startSizeVar_; }
    void setEndSize(float v) { endSize_ = v; }  // kStartSizeEqualToEndSize: no change
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float v) { endSizeVar_ = v; }
    float getEndSizeVar() const { return endSizeVar_; }
    void setStartColor(const Color4F& c) { startColor_ = c; }
    const Color4F& getStartColor() const { return startColor_; }
    void setStartColorVar(const Color4F& c) { startColorVar_ = c; }
    const Color4F& getStartColorVar() const { return startColorVar_; }
    void setEndColor(const Color4F& c) { endColor_ = c; }
    const Color4F& getEndColor() const { return endColor_; }
    void setEndColorVar(const Color4F& c) { endColorVar_ = c; }
    const Color4F& getEndColorVar() const { return endColorVar_; }
    void setStartSpin(float degrees) { startSpin_ = degrees; }
    float getStartSpin() const { return startSpin_; }
    void setStartSpinVar(float degrees) { startSpinVar_ = degrees; }
    float getStartSpinVar() const { return startSpinVar_; }
    void setEndSpin(float degrees) { endSpin_ = degrees; }
    float getEndSpin() const { return endSpin_; }
    void setEndSpinVar(float degrees) { endSpinVar_ = degrees; }
    float getEndSpinVar() const { return endSpinVar_; }

    // ---- drawing
    void setTexture(Texture2D* texture);  // retained
    Texture2D* getTexture() const { return texture_; }
    // As the file gives it; with premultiplied pictures a SRC_ALPHA source is drawn as ONE.
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }
    // The quads of the live particles in world space for a node-to-world transform.
    void buildQuads(const AffineTransform& nodeToWorld, std::vector<Quad>& out) const;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    void addParticle();
    float random11();  // uniform in [-1, 1]

    std::vector<Particle> particles_;
    unsigned totalParticles_ = 0;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    uint64_t randomState_ = 0;

    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float duration_ = kDurationInfinity;
    float emissionRate_ = 0;
    Point sourcePosition_, posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    Point gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0;
    float tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_, startColorVar_, endColor_, endColorVar_;
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;

    Texture2D* texture_ = nullptr;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    std::vector<Quad> scratch_;
};

}  // namespace platform
