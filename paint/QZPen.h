// A pen stamps a brush picture, one dab at a time, along lines, bezier curves and
// smooth polylines into whatever render texture is begun at the moment. Dabs sit
// exactly `drawStep` points apart; each can take a fixed, random or gradient colour
// and a fixed, random or stroke-following rotation. Up to 100 dabs can be grouped
// into one draw (batch mode), and an eraser blend removes what lies under a dab.
#pragma once

#include <string>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/render/BlendFunc.h"
#include "platform/scene/Node.h"
#include "toolkit/QZUtils.h"

namespace platform {
class RenderTexture;
class Sprite;
class SpriteBatchNode;
}  // namespace platform

class QZPen : public platform::Node {
public:
    static constexpr int kBatchCapacity = 100;

    // Null with a log line when the brush picture cannot be loaded.
    static QZPen* create(const char* file);
    using platform::Node::init;
    virtual bool init(const char* file);

    // Continuous lines hold one drawing pass open from begin to end, so every
    // segment continues from the last dab of the one before.
    virtual void beginDrawContinuousLine();
    virtual void endDrawContinuousLine();
    bool isDrawContinuousLine() const { return drawingContinuousLine_; }
    void setDrawContinuousLineRender(platform::RenderTexture* render);  // retained; null clears

    virtual void drawLine(const platform::Point& a, const platform::Point& b);
    virtual void drawBezier(const platform::Point& p0, const platform::Point& c1, const platform::Point& c2,
                            const platform::Point& p1);
    virtual void drawQuadraticBezier(const platform::Point& p0, const platform::Point& c,
                                     const platform::Point& p1);
    // A curve through every point (closed when the first equals the last); smoothness
    // 0 chooses it from each corner. Lists holding a null point are refused.
    virtual void drawSmoothLine(const QZPointList* points, float smoothness);

    // Index 0 is the pen itself; k > 0 the k-th dab of the batch (batch mode only).
    virtual void setPenSize(float scale, int index);
    virtual float getPenSize(int index) const;
    void setPenColor(const platform::Color3B& colour, int index);
    platform::Color3B getPenColor(int index) const;
    void setPenOpacity(unsigned char opacity, int index);
    unsigned char getPenOpacity(int index) const;
    void setPenRotate(float degrees, int index);
    int getPenTextureSize() const;

    void setPenBlendMode(const platform::BlendFunc& blend);
    void setPenEraserMode(bool eraser);
    void setAntiAliasTexParameters();
    virtual void setDrawStep(int step);  // below 1 is ignored
    int getDrawStep() const { return drawStep_; }

    // Colour modes. The list is copied; null (or n ≤ 0) clears it.
    void setPenColorArray(const platform::Color3B* colours, int n);
    void releasePenColorArray();
    int getPenColorCount() const { return colourCount_; }
    void setRandomPenColorEveryPoint(bool on) { randomColorEveryPoint_ = on; }
    bool isRandomPenColorEveryPoint() const { return randomColorEveryPoint_; }
    void setSmoothPenColorEveryPoint(bool on, int steps);  // steps below 1 become 1
    bool isSmoothPenColorEveryPoint() const { return smoothColorEveryPoint_; }
    int getSmoothSteps() const { return smoothSteps_; }
    int getSmoothIndex() const { return smoothIndex_; }
    int getSmoothStep() const { return smoothStep_; }
    virtual void randomPenColor(int index);
    void randomSmoothPenColor();
    void nextSmoothPenColor(int index);
    void setSmoothPenColor(long long index, long long step);
    virtual void backupPenColor();
    virtual void restorePenColor();

    void setRandomPenRotate(bool on, int range);
    void setPenAutoRotate(bool on) { penAutoRotate_ = on; }
    bool isPenAutoRotate() const { return penAutoRotate_; }

    // A drawing pass: between them dabs go into the render begun at that moment.
    void beginDraw();
    void endDraw();

    virtual void beginBatchMode();
    virtual void endBatchMode();
    bool isBatchMode() const { return batchMode_; }

    virtual bool isDoublePen() const { return false; }
    // A new pen from the same brush with this one's size, colour and opacity.
    virtual QZPen* clone() const;
    const std::string& getPenImageFileName() const { return penImageFileName_; }

    // The two control points around p1 (out[0] before it, out[1] after it).
    static void computeControlPoint(const platform::Point& p0, const platform::Point& p1,
                                    const platform::Point& p2, platform::Point out[2], float smoothness);

    // Where the next segment of the open pass continues from.
    const platform::Point& getLastPoint() const { return lastPoint_; }

protected:
    QZPen() = default;
    ~QZPen() override;

    void beginDrawStep();
    void endDrawStep();
    bool drawLineSteps(const platform::Point& from, const platform::Point& to);
    void drawBezierSteps(const platform::Point& p0, const platform::Point& c1, const platform::Point& c2,
                         const platform::Point& p1);
    void placeDab(const platform::Point& position, const platform::Point& from, const platform::Point& to);
    // Draws one dab sprite, or the batch node with its dabs, into the begun render.
    // Virtual so that a tool (or a test) can watch where the dabs go.
    virtual void drawDabs(platform::Node* dabs);
    void flushBatch();
    platform::Sprite* dabSprite(int index) const;
    platform::Color3B smoothColourAt(int index, int step) const;

    std::string penImageFileName_;
    platform::Sprite* penSprite_ = nullptr;           // child
    platform::SpriteBatchNode* batchNode_ = nullptr;  // child
    std::vector<platform::Sprite*> batchSprites_;     // retained, penSprite_ first
    bool batchMode_ = false;
    int batchIndex_ = 0;

    platform::Point lastPoint_;
    bool firstPoint_ = false;
    int drawStep_ = 1;
    int drawNesting_ = 0;

    bool randomColorEveryPoint_ = false;
    platform::Color3B** colours_ = nullptr;
    int colourCount_ = 0;
    bool smoothColorEveryPoint_ = false;
    int smoothSteps_ = 1;
    int smoothIndex_ = 0;
    int smoothStep_ = 0;
    platform::Color3B backupColor_;
    int backupSmoothIndex_ = 0;
    int backupSmoothStep_ = 0;

    bool drawingContinuousLine_ = false;
    platform::RenderTexture* lineRender_ = nullptr;  // retained

    bool randomRotate_ = false;
    int randomRotateRange_ = 0;
    bool penAutoRotate_ = false;
    bool firstDabPending_ = false;
};
