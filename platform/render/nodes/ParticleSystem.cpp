/*
 * Reads a particle effect from a dictionary, moves its particles every frame and draws them as
 * textured quads. Creation checks the settings, then finds or decodes the picture. While the node
 * is on stage, update emits through addParticle, ages and moves the living particles, and drops
 * the dead; draw turns what is left into quads with buildQuads. particles_ is the pool these steps
 * share, with totalParticles_ as its cap. Positions are kept relative to an origin chosen by
 * positionType_, so addParticle and buildQuads must agree on what startPos means.
 */
#include "platform/render/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"
#include "platform/data/PlistReader.h"
#include "platform/render/GLRenderer.h"
#include "platform/render/Image.h"
#include "platform/render/ShaderCache.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TextureCache.h"
#include "platform/render/nodes/ParticleImageData.h"

namespace platform {

namespace {

// Each system draws its own stream of chance; systems made one after another
// still differ, and a run of the program repeats itself.
uint64_t s_seedCounter = 0;

// Spreads close seeds far apart, so systems seeded 1 and 2 do not start with similar numbers.
uint64_t mixSeed(uint64_t x) {  // splitmix64
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The factors GL ES 2.0 accepts (0x0308, SRC_ALPHA_SATURATE, is a source factor only,
// but GL answers a wrong use with an error, not a crash).
bool isBlendFactor(float v) {
    // Comparing with floor refuses fractions, and a NaN fails every test here.
    return v == 0 || v == 1 || (v >= float(kBlendSrcColor) && v <= 0x0308 && v == std::floor(v));
}

float clamp01(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

std::string folderOf(const std::string& path) {
    // The slash is kept so a name can be appended directly: "fx/fire.plist" gives "fx/". A path
    // without a slash gives an empty string, which skips the lookup beside the file.
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Numbers from the file; anything not finite marks the whole file malformed.
class Numbers {
public:
    // The dictionary is held by reference and has to outlive this reader.
    explicit Numbers(const ValueDict& dict) : dict_(dict) {}
    float get(const char* key, float fallback = 0) {
        const Value* v = dict_.find(key);
        if (!v || v->isNull()) return fallback;
        float f = v->asFloat();
        // The first bad key is remembered and reading goes on with the fallback, so the caller can
        // read many values and check once at the end. A key that is absent or null is not an
        // error.
        if (!std::isfinite(f)) {
            if (bad_.empty()) bad_ = key;
            return fallback;
        }
        return f;
    }
    Color4F color(const char* prefix) {
        std::string p(prefix);
        return Color4F(get((p + "Red").c_str()), get((p + "Green").c_str()), get((p + "Blue").c_str()),
                       get((p + "Alpha").c_str()));
    }
    const std::string& firstBadKey() const { return bad_; }

private:
    const ValueDict& dict_;
    std::string bad_;
};

}  // namespace

// ---------------------------------------------------------------- creation

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const ValueDict& dict, const std::string& folder,
                                                     const std::string& textureKey) {
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithDictionary(dict, folder, textureKey)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
    ParticleSystem* system = new ParticleSystem();
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem::~ParticleSystem() {
    releaseAndNull(texture_);
}

bool ParticleSystem::initWithTotalParticles(unsigned count) {
    if (!Node::init()) return false;
    // A count of zero is refused here, although setTotalParticles may later lower the cap to zero.
    if (count == 0 || count > kMaxParticles) {
        PLATFORM_LOG_ERROR("ParticleSystem: %u particles asked for (1 to %u allowed)", count, kMaxParticles);
        return false;
    }
    totalParticles_ = count;
    particles_.clear();
    // Large pools start with room for 1024 and grow as particles appear, so a high maximum costs
    // no memory until it is used.
    particles_.reserve(std::min(count, 1024u));
    active_ = true;
    elapsed_ = emitCounter_ = 0;
    // A seed set before init is kept; otherwise the counter gives each system the next number.
    if (randomState_ == 0) setRandomSeed(++s_seedCounter);
    setAnchorPoint(Point(0.5f, 0.5f));
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    std::string fullPath =
        plistFile.empty() ? std::string() : FileUtils::getInstance()->fullPathForFilename(plistFile);
    if (fullPath.empty()) {
        PLATFORM_LOG_ERROR("ParticleSystem: no particle file '%s'", plistFile.c_str());
        return false;
    }
    ValueDict dict;
    std::string error;
    if (!PlistReader::readDictionary(fullPath, dict, &error)) {
        PLATFORM_LOG_ERROR("ParticleSystem: '%s' is not a particle file: %s", plistFile.c_str(),
                           error.c_str());
        return false;
    }
    // The full path serves twice: its folder is where the picture is looked for first, and the
    // path itself identifies an embedded picture in the texture cache.
    return initWithDictionary(dict, folderOf(fullPath), fullPath);
}

bool ParticleSystem::initWithDictionary(const ValueDict& dict, const std::string& folder,
                                        const std::string& textureKey) {
    Numbers n(dict);
    // The fallback of -1 makes a missing or non-finite count fail the range check below.
    const float maxParticles = n.get("maxParticles", -1);
    const float emitterType = n.get("emitterType", 0);
    if (!(maxParticles >= 1 && maxParticles <= float(kMaxParticles))) {
        PLATFORM_LOG_ERROR("ParticleSystem: maxParticles %.0f not in 1 … %u (%s)", maxParticles,
                           kMaxParticles, textureKey.c_str());
        return false;
    }
    if (emitterType != 0 && emitterType != 1) {
        PLATFORM_LOG_ERROR("ParticleSystem: unknown emitterType %g (%s)", emitterType, textureKey.c_str());
        return false;
    }
    // The cast drops any fraction, so 50.7 makes a pool of 50. The range check above has to come
    // first, as converting an out-of-range float to unsigned is undefined.
    if (!initWithTotalParticles(unsigned(maxParticles))) return false;

    mode_ = emitterType == 1 ? Mode::Radius : Mode::Gravity;
    duration_ = n.get("duration", kDurationInfinity);
    // Any negative duration becomes the one constant, so update can recognise an endless emitter
    // by comparing for equality.
    if (duration_ < 0) duration_ = kDurationInfinity;
    const float blendSource = n.get("blendFuncSource", kBlendOne);
    const float blendDestination = n.get("blendFuncDestination", kBlendOneMinusSrcAlpha);
    // Checked while still floats, before the conversion to unsigned, which is undefined for
    // negative values.
    if (!isBlendFactor(blendSource) || !isBlendFactor(blendDestination)) {
        PLATFORM_LOG_ERROR("ParticleSystem: blend factors %g, %g are not GL blend factors (%s)", blendSource,
                           blendDestination, textureKey.c_str());
        return false;
    }
    blendFunc_.src = unsigned(blendSource);
    blendFunc_.dst = unsigned(blendDestination);

    startColor_ = n.color("startColor");
    startColorVar_ = n.color("startColorVariance");
    endColor_ = n.color("finishColor");
    endColorVar_ = n.color("finishColorVariance");
    startSize_ = n.get("startParticleSize");
    startSizeVar_ = n.get("startParticleSizeVariance");
    endSize_ = n.get("finishParticleSize");
    endSizeVar_ = n.get("finishParticleSizeVariance");
    // This places the node itself. addParticle adds sourcePosition_ on top, as an offset inside
    // the node.
    setPosition(n.get("sourcePositionx"), n.get("sourcePositiony"));
    posVar_ = Point(n.get("sourcePositionVariancex"), n.get("sourcePositionVariancey"));
    startSpin_ = n.get("rotationStart");
    startSpinVar_ = n.get("rotationStartVariance");
    endSpin_ = n.get("rotationEnd");
    endSpinVar_ = n.get("rotationEndVariance");
    angle_ = n.get("angle");
    angleVar_ = n.get("angleVariance");
    life_ = n.get("particleLifespan");
    lifeVar_ = n.get("particleLifespanVariance");
    const float positionType = n.get("positionType", 0);
    // Values other than 1 and 2 fall back to Free.
    positionType_ = positionType == 1   ? PositionType::Relative
                    : positionType == 2 ? PositionType::Grouped
                                        : PositionType::Free;

    // The settings of both modes are read whichever is in use, so a non-finite number in the
    // unused set also rejects the file.
    gravity_ = Point(n.get("gravityx"), n.get("gravityy"));
    speed_ = n.get("speed");
    speedVar_ = n.get("speedVariance");
    radialAccel_ = n.get("radialAcceleration");
    radialAccelVar_ = n.get("radialAccelVariance");
    tangentialAccel_ = n.get("tangentialAcceleration");
    tangentialAccelVar_ = n.get("tangentialAccelVariance");

    // A particle starts at maxRadius and ends at minRadius, so with the larger number in maxRadius
    // it moves inwards.
    startRadius_ = n.get("maxRadius");
    startRadiusVar_ = n.get("maxRadiusVariance");
    endRadius_ = n.get("minRadius");
    endRadiusVar_ = n.get("minRadiusVariance");
    rotatePerSecond_ = n.get("rotatePerSecond");
    rotatePerSecondVar_ = n.get("rotatePerSecondVariance");

    // One check for all the reads above. It comes before the emission rate is worked out and
    // before a picture is loaded.
    if (!n.firstBadKey().empty()) {
        PLATFORM_LOG_ERROR("ParticleSystem: '%s' is not a finite number (%s)", n.firstBadKey().c_str(),
                           textureKey.c_str());
        return false;
    }
    // Particles live life seconds on average, so this keeps the pool just full.
    emissionRate_ = float(totalParticles_) / std::max(life_, 1e-3f);

    // The picture: a file next to the plist (or on the search paths), else the embedded data.
    const std::string textureName = dict.getString("textureFileName");
    FileUtils* files = FileUtils::getInstance();
    std::string texturePath;
    if (!textureName.empty()) {
        // A relative name is tried beside the particle file first, so an effect's own picture wins
        // over one of the same name on the search paths.
        if (!folder.empty() && !files->isAbsolutePath(textureName) &&
            files->isFileExist(folder + textureName)) {
            texturePath = folder + textureName;
        } else if (files->isFileExist(textureName)) {
            texturePath = files->fullPathForFilename(textureName);
        }
    }
    Texture2D* texture = nullptr;
    if (!texturePath.empty()) {
        texture = TextureCache::getInstance()->addImage(texturePath);
    } else {
        const std::string data = dict.getString("textureImageData");
        if (data.empty()) {
            PLATFORM_LOG_ERROR("ParticleSystem: no picture '%s' and no textureImageData (%s)",
                               textureName.c_str(), textureKey.c_str());
            return false;
        }
        // Keyed by the file and the name, so two files embedding different pictures
        // under the same name do not get each other's.
        const std::string key = textureKey + "#" + textureName;
        // The cache is asked first, so later systems with the same key skip the base64 and inflate
        // work.
        texture = TextureCache::getInstance()->textureForKey(key);
        if (!texture) {
            std::vector<uint8_t> picture;
            std::string error;
            if (!decodeParticleImageData(data, picture, &error)) {
                PLATFORM_LOG_ERROR("ParticleSystem: %s (%s)", error.c_str(), textureKey.c_str());
                return false;
            }
            // Inflating proves just that the stream was sound, not that it held a picture, so the
            // bytes are checked before an Image is made.
            if (Image::detectFormat(picture.data(), picture.size()) == Image::Format::Unknown) {
                PLATFORM_LOG_ERROR("ParticleSystem: textureImageData is not a picture (%s)",
                                   textureKey.c_str());
                return false;
            }
            Image* image = new Image();
            bool decoded = image->initWithImageData(picture.data(), picture.size());  // logs its own failure
            if (decoded) texture = TextureCache::getInstance()->addUIImage(image, key);
            // Gives up the reference that new created, on success and failure alike.
            image->release();
            if (!decoded) return false;
        }
    }
    // Catches a file that failed to load as well as a decoded picture that the cache could not
    // turn into a texture.
    if (!texture) {
        PLATFORM_LOG_ERROR("ParticleSystem: picture '%s' could not be loaded (%s)", textureName.c_str(),
                           textureKey.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

// ---------------------------------------------------------------- running

void ParticleSystem::setRandomSeed(uint64_t seed) {
    // The same seed restarts the same sequence of numbers. Every draw advances the state, so
    // adding, removing or reordering draws in addParticle changes all the particles that follow.
    randomState_ = mixSeed(seed);
    if (randomState_ == 0) randomState_ = 0x2545F4914F6CDD1Dull;  // xorshift must not sit at zero
}

float ParticleSystem::random11() {
    // xorshift64*: small, fast and the same on every machine, unlike the standard distributions.
    randomState_ ^= randomState_ >> 12;
    randomState_ ^= randomState_ << 25;
    randomState_ ^= randomState_ >> 27;
    // The top 24 bits fit a float exactly. 0 becomes -1, 8388608 becomes 0 and 16777215 falls just
    // short of 1, so the result is at least -1 and below 1.
    uint64_t bits = (randomState_ * 0x2545F4914F6CDD1Dull) >> 40;  // 24 bits
    return float(bits) / float(1u << 23) - 1.0f;
}

void ParticleSystem::setTotalParticles(unsigned count) {
    // Shrinking cuts particles from the end of the pool at once. emissionRate_ is not recomputed,
    // so a new cap changes how many may live, not how quickly they are emitted.
    totalParticles_ = std::min(count, kMaxParticles);
    if (particles_.size() > totalParticles_) particles_.resize(totalParticles_);
}

void ParticleSystem::setTexture(Texture2D* texture) {
    // The system holds its own reference to the texture, which the destructor gives back.
    assignRetained(texture_, texture);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Updates run just between onEnter and onExit, so particles stand still while the node is off
    // stage.
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::stopSystem() {
    // This ends emission only: the living particles go on moving in update until their time is up.
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    // Emission starts again with an empty pool. The random state is left alone, so the new run
    // differs from the last.
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleSystem::addParticle() {
    Particle p;
    // The variance may outweigh the base: a life of 1 with variance 2 can come out as -1, which
    // becomes 0.
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * random11());
    const float ttl = p.timeToLive;
    // Multiplying by this turns a whole-life change into a rate per second. A size going from 10
    // to 30 over 2 seconds gets (30 - 10) * 0.5 = 10. Without the test, a zero life would divide
    // by zero.
    const float inverse = ttl > 0 ? 1 / ttl : 0;  // a particle without life dies at the next step

    p.pos = Point(sourcePosition_.x + posVar_.x * random11(), sourcePosition_.y + posVar_.y * random11());

    // Both ends are clamped to 0 … 1 before the rate is taken, so the colour runs between two
    // valid values.
    auto channel = [&](float base, float var) { return clamp01(base + var * random11()); };
    Color4F start(channel(startColor_.r, startColorVar_.r), channel(startColor_.g, startColorVar_.g),
                  channel(startColor_.b, startColorVar_.b), channel(startColor_.a, startColorVar_.a));
    Color4F end(channel(endColor_.r, endColorVar_.r), channel(endColor_.g, endColorVar_.g),
                channel(endColor_.b, endColorVar_.b), channel(endColor_.a, endColorVar_.a));
    p.color = start;
    p.deltaColor = Color4F((end.r - start.r) * inverse, (end.g - start.g) * inverse,
                           (end.b - start.b) * inverse, (end.a - start.a) * inverse);

    const float startSize = std::max(0.f, startSize_ + startSizeVar_ * random11());
    p.size = startSize;
    // This special value means the size stays constant, so the end variance is not used and no
    // random number is drawn for it.
    if (endSize_ == kStartSizeEqualToEndSize) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.f, endSize_ + endSizeVar_ * random11());
        p.deltaSize = (endSize - startSize) * inverse;
    }

    const float startSpin = startSpin_ + startSpinVar_ * random11();
    const float endSpin = endSpin_ + endSpinVar_ * random11();
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) * inverse;

    // Free stores where the emitter is in the world at birth, so particles stay behind when it
    // moves. Relative stores its position within the parent, so they follow the parent but not the
    // emitter. Grouped stores nothing, as those particles follow the emitter itself.
    if (positionType_ == PositionType::Free) {
        p.startPos = convertToWorldSpace(Point());
    } else if (positionType_ == PositionType::Relative) {
        p.startPos = position_;
    }

    const float a = degreesToRadians(angle_ + angleVar_ * random11());
    if (mode_ == Mode::Gravity) {
        const float speed = speed_ + speedVar_ * random11();
        // Splits the speed into a velocity: an angle of 90 degrees and a speed of 100 give about
        // (0, 100).
        p.dir = Point(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = radialAccel_ + radialAccelVar_ * random11();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * random11();
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * random11();
        const float endRadius = endRadius_ + endRadiusVar_ * random11();
        p.radius = startRadius;
        // As with the size, a special end value keeps the radius constant.
        p.deltaRadius = endRadius_ == kStartRadiusEqualToEndRadius ? 0 : (endRadius - startRadius) * inverse;
        p.angle = a;
        // Despite its name the field holds radians per second, because update adds it to an angle
        // in radians.
        p.degreesPerSecond = degreesToRadians(rotatePerSecond_ + rotatePerSecondVar_ * random11());
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    // A negative, zero or non-finite step counts as 0. The loops still run, so particles without
    // life are removed even then.
    if (!(dt > 0) || !std::isfinite(dt)) dt = 0;
    if (active_ && emissionRate_ > 0) {
        // The time between two particles. At 100 per second it is 0.01, so a step of 0.025 emits
        // two and carries 0.005 over to the next frame. Carrying the rest keeps the average rate
        // independent of the frame length.
        const float rate = 1.0f / emissionRate_;
        if (particles_.size() < totalParticles_) emitCounter_ += dt;
        while (particles_.size() < totalParticles_ && emitCounter_ > rate) {
            addParticle();
            emitCounter_ -= rate;
        }
        if (particles_.size() >= totalParticles_) emitCounter_ = 0;  // a long frame does not bank particles
        elapsed_ += dt;
        // Stopping happens after this frame's particles are emitted; the loop below still moves
        // them.
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but changes the
            // drawing order. The index stays put because the particle moved in has not been
            // stepped yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == Mode::Gravity) {
            Point radial;
            // A particle exactly at the origin has no outward direction; radial then stays zero
            // and the division by a zero length is avoided.
            if (p.pos.x != 0 || p.pos.y != 0) {
                float length = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
                radial = Point(p.pos.x / length, p.pos.y / length);
            }
            // This is the outward direction turned a quarter counter-clockwise: (1, 0) gives (0,
            // 1). It must be taken before the next line scales radial, or the radial acceleration
            // would be mixed into it.
            Point tangential(-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel);
            radial = Point(radial.x * p.radialAccel, radial.y * p.radialAccel);
            // Velocity changes first and the position then uses the new velocity. Swapping the two
            // steps would alter every path slightly.
            p.dir.x += (radial.x + tangential.x + gravity_.x) * dt;
            p.dir.y += (radial.y + tangential.y + gravity_.y) * dt;
            p.pos.x += p.dir.x * dt;
            p.pos.y += p.dir.y * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The position is rebuilt from angle and radius each step, replacing the one given at
            // birth. The minus signs put it opposite the angle: angle 0 with radius 50 lies at
            // (-50, 0).
            p.pos = Point(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        // Rounding could carry a shrinking particle just below zero, which would turn its quad
        // inside out. Colours are clamped later, in buildQuads.
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // Leave only once the emitter has stopped and the last particle is gone: an
    // endless emitter that is momentarily empty is not finished.
    if (autoRemoveOnFinish_ && !active_ && particles_.empty() && parent_) {
        unscheduleUpdate();
        retain();  // dies at the end of the frame, not inside its own update
        removeFromParent();
        autorelease();
    }
}

// ---------------------------------------------------------------- drawing

void ParticleSystem::buildQuads(const AffineTransform& nodeToWorld, std::vector<Quad>& out) const {
    out.clear();
    out.reserve(particles_.size());
    // The emitter's rotation and scale shape the particles; where their origin sits depends on the position
    // type.
    const AffineTransform linear =
        AffineTransform::make(nodeToWorld.a, nodeToWorld.b, nodeToWorld.c, nodeToWorld.d, 0, 0);
    // nodeToWorld contains the emitter's own transform; undoing that first leaves the parent's.
    // Only Relative particles need it, as their startPos is in the parent's space.
    const AffineTransform parentToWorld = nodeToParentTransform().inverted().concat(nodeToWorld);
    const unsigned opacity = getDisplayedOpacity();
    for (const Particle& p : particles_) {
        Point centre;
        if (positionType_ == PositionType::Grouped) {
            // The full transform is used, its present position included, so the particles move
            // with the emitter.
            centre = nodeToWorld.apply(p.pos);
        } else {
            Point origin = positionType_ == PositionType::Free ? p.startPos : parentToWorld.apply(p.startPos);
            // The offset takes the emitter's rotation and scale but not its translation, because
            // origin already says where it starts. Using the full matrix would add the position
            // twice.
            Point offset = linear.apply(p.pos);
            centre = Point(origin.x + offset.x, origin.y + offset.y);
        }
        const float half = p.size / 2;
        // Negated because the formula below turns counter-clockwise for positive angles, while a
        // positive rotation here turns clockwise with y pointing up: 90 degrees takes (1, 0) to
        // (0, -1).
        const float r = -degreesToRadians(p.rotation);
        const float cr = std::cos(r), sr = std::sin(r);
        auto corner = [&](float x, float y) {
            Point local(x * cr - y * sr, x * sr + y * cr);
            Point w = linear.apply(local);
            return Point(centre.x + w.x, centre.y + w.y);
        };
        // The node's opacity goes into alpha, and alpha then multiplies the colour. With alpha 0.5
        // and opacity 128, a is about 0.251, so a full red is stored as 64 with alpha 64. Clamping
        // comes first so that the bytes cannot overflow.
        const float a = clamp01(p.color.a) * float(opacity) / 255.f;
        const Color4B color(uint8_t(std::lround(clamp01(p.color.r) * a * 255)),
                            uint8_t(std::lround(clamp01(p.color.g) * a * 255)),
                            uint8_t(std::lround(clamp01(p.color.b) * a * 255)),
                            uint8_t(std::lround(a * 255)));
        Quad q;
        Point tl = corner(-half, half), bl = corner(-half, -half), tr = corner(half, half),
              br = corner(half, -half);
        // v is 0 along the top edge and 1 along the bottom, opposite to the y of the corners.
        q.tl.x = tl.x, q.tl.y = tl.y, q.tl.u = 0, q.tl.v = 0;
        q.bl.x = bl.x, q.bl.y = bl.y, q.bl.u = 0, q.bl.v = 1;
        q.tr.x = tr.x, q.tr.y = tr.y, q.tr.u = 1, q.tr.v = 0;
        q.br.x = br.x, q.br.y = br.y, q.br.u = 1, q.br.v = 1;
        q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
        out.push_back(q);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (particles_.empty() || !texture_) return;
    GLRenderer* gl = GLRenderer::from(renderer);
    // A renderer that is not a GL one gives null here, and nothing is drawn.
    if (!gl) return;
    GLProgram* program = ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
    if (!program) return;
    // scratch_ is reused from frame to frame; clearing a vector keeps its memory, so a steady
    // effect stops allocating.
    buildQuads(nodeToWorld, scratch_);
    // Colours are premultiplied here and pictures on load, so "source × alpha" is already done.
    BlendFunc blend = blendFunc_;
    // Leaving the source factor at alpha would apply it twice, so a particle at 0.5 would add its
    // colour at 0.25. Other source factors go through unchanged.
    if (blend.src == kBlendSrcAlpha) blend.src = kBlendOne;
    gl->drawQuads(scratch_.data(), scratch_.size(), texture_->getName(), program, blend);
}

std::string ParticleSystem::describe() const {
    char buffer[128];
    // Shows living particles against the cap, such as 12/200. "stopped" refers to emission, so
    // particles may still be counted beside it.
    std::snprintf(buffer, sizeof buffer, "<ParticleSystem tag=%d particles=%zu/%u %s>", tag_,
                  particles_.size(), totalParticles_, active_ ? "active" : "stopped");
    return buffer;
}

}  // namespace platform
