// A pen that paints two brushes at once: every stroke is drawn by this pen and
// then by a second pen (a child), so a line can have, say, a soft rim under a
// bright core. During a continuous line each brush draws into its own layer,
// which the canvas stacks first under second when the stroke ends.
#pragma once

#include "paint/QZPen.h"

class QZPenDouble : public QZPen {
public:
    // Null with a log line when either brush picture cannot be loaded.
    static QZPenDouble* create(const char* file, unsigned char opacity, const char* secondFile);
    virtual bool init(const char* file, unsigned char opacity, const char* secondFile);

    void beginDrawContinuousLine() override;
    void endDrawContinuousLine() override;
    void drawLine(const platform::Point& a, const platform::Point& b) override;
    void drawBezier(const platform::Point& p0, const platform::Point& c1, const platform::Point& c2,
                    const platform::Point& p1) override;
    void drawQuadraticBezier(const platform::Point& p0, const platform::Point& c,
                             const platform::Point& p1) override;
    void setDrawStep(int step) override;
    bool isDoublePen() const override { return true; }
    void beginBatchMode() override;
    void endBatchMode() override;

    using QZPen::getPenSize;
    using QZPen::setPenSize;
    void setPenSize(float scale);  // both brushes
    float getPenSize() const;      // the first brush

    // The layers the two brushes draw into during a continuous line (null clears).
    void setPenRender(platform::RenderTexture* first, platform::RenderTexture* second);
    QZPen* getSecondPen() const { return secondPen_; }

protected:
    QZPenDouble() = default;
    using QZPen::init;

    QZPen* secondPen_ = nullptr;  // child
};
