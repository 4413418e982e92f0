// Feeds arbitrary host touch streams (phases, ids, window pixels, NaNs and
// infinities included) through the touch dispatcher, with handlers that claim,
// swallow, re-prioritise and unregister one another while touches are delivered.
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/render/GLView.h"
#include "platform/runtime/Director.h"
#include "platform/runtime/TouchDispatcher.h"

namespace {

// Turns one input into a view size, six handler moods and then a run of touch operations on a
// local dispatcher. Reader hands out the bytes in order and gives zeros once they run out, so a
// truncated operation still completes. Numbers are built high byte first from raw bits: 3F 80 00
// 00 reads as 1.0, and 7F 80 00 00 as infinity. The handlers change the dispatcher's registrations
// from inside its own callbacks.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool done() const { return pos >= size; }
    uint8_t byte() { return pos < size ? data[pos++] : 0; }
    float number() {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = (bits << 8) | byte();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
};

// Acts before it answers: a handler may already have removed itself or another by the time its
// claim is returned.
class Meddler : public platform::TouchDelegate {
public:
    platform::TouchDispatcher* dispatcher = nullptr;
    std::vector<Meddler>* all = nullptr;
    // Bit 0 claims a touch, bits 1 to 3 pick the action, bit 4 is the swallow flag when re-adding,
    // and bit 5 the one at first registration. Mood 20, for instance, declines the touch and
    // re-adds a handler as targeted with priority 0, swallowing.
    uint8_t mood = 0;
    bool onTouchBegan(platform::Touch* t) override {
        meddle(t);
        return (mood & 1) != 0;
    }
    void onTouchMoved(platform::Touch* t) override { meddle(t); }
    void onTouchEnded(platform::Touch* t) override { meddle(t); }
    void onTouchesBegan(const platform::TouchSet& s) override {
        if (!s.empty()) meddle(s.front());
    }

private:
    void meddle(platform::Touch* t) {
        // The target can be the handler itself: with six handlers, mood 5 and touch id 1 give
        // index 0, which is the caller if handler 0 has that mood.
        Meddler& other = (*all)[(mood + static_cast<unsigned>(t->getID())) % all->size()];
        switch ((mood >> 1) & 7) {
            case 1:
                dispatcher->removeDelegate(&other);
                break;
            case 2:
                dispatcher->addTargetedDelegate(&other, mood % 5, (mood & 16) != 0);
                break;
            case 3:
                dispatcher->setPriority(-static_cast<int>(mood % 7), &other);
                break;
            case 4:
                dispatcher->addStandardDelegate(&other, 1);
                break;
            default:
                break;
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static platform::NullLogSink quiet;
    platform::setLogSink(&quiet);
    platform::AutoreleasePool pool;
    Reader in{data, size};
    {
        platform::GLView* view = platform::GLView::createWithoutSurface(320 + in.byte(), 480 + in.byte());
        view->setDesignResolutionSize(768, 1024, platform::ResolutionPolicy::NoBorder);
        platform::Director::getInstance()->setOpenGLView(view);

        platform::TouchDispatcher dispatcher;
        // Handlers and dispatcher keep pointers to these elements, so the vector must not be
        // resized after this.
        std::vector<Meddler> handlers(6);
        for (size_t i = 0; i < handlers.size(); ++i) {
            handlers[i].dispatcher = &dispatcher;
            handlers[i].all = &handlers;
            handlers[i].mood = in.byte();
            // Odd indices start as standard handlers and even ones as targeted, with the index as
            // priority.
            if (i % 2)
                dispatcher.addStandardDelegate(&handlers[i], static_cast<int>(i));
            else
                dispatcher.addTargetedDelegate(&handlers[i], static_cast<int>(i),
                                               (handlers[i].mood & 32) != 0);
        }
        // Every pass consumes at least the operation byte, so the loop ends with the input.
        while (!in.done()) {
            uint8_t op = in.byte();
            // The high four bits are the finger count and the low three the operation: 0x21 moves
            // two fingers. Each finger then takes nine bytes, one for the id and four per
            // coordinate, even for operations that ignore them.
            int count = op >> 4;  // up to 15 fingers at once; ids may repeat
            std::vector<int> ids(static_cast<size_t>(count));
            std::vector<float> xs(ids.size()), ys(ids.size());
            for (size_t i = 0; i < ids.size(); ++i) {
                ids[i] = in.byte() % 8;
                xs[i] = in.number();
                ys[i] = in.number();
            }
            switch (op & 7) {
                case 0:
                    dispatcher.handleTouchesBegin(count, ids.data(), xs.data(), ys.data());
                    break;
                case 1:
                    dispatcher.handleTouchesMove(count, ids.data(), xs.data(), ys.data());
                    break;
                case 2:
                    dispatcher.handleTouchesEnd(count, ids.data(), xs.data(), ys.data());
                    break;
                case 3:
                    dispatcher.handleTouchesCancel(count, ids.data(), xs.data(), ys.data());
                    break;
                case 4:
                    dispatcher.cancelAllTouches();
                    break;
                case 5:
                    // Bit 3 is the switch: 0x0D turns delivery on, 0x05 turns it off for the
                    // operations that follow.
                    dispatcher.setDispatchEvents((op & 8) != 0);
                    break;
                default:
                    // Operations 6 and 7 begin touches with no x array at all, whatever the count.
                    dispatcher.handleTouchesBegin(count, ids.data(), nullptr, ys.data());
                    break;
            }
        }
        // The handlers are destroyed before the dispatcher, being declared after it, so their
        // registrations are dropped first.
        dispatcher.removeAllDelegates();
    }
    // Global state is put back so the next input starts afresh; the pool, declared outside the
    // block, drains only after this.
    platform::Director::resetForTests();
    platform::setLogSink(nullptr);
    return 0;
}
