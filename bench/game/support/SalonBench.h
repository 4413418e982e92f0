// What the salon's benchmarks share: one headless GL surface of the design size on the
// manual clock, a fixed frame step, and a salon opened on the resource pack.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

class Haircut;

namespace platform {
class RenderHost;
}

namespace salonbench {

constexpr int64_t kStepMicros = 16667;
constexpr float kStep = 1.0f / 60;

platform::RenderHost* host();  // made once, log lines silenced; null without GL
void frame();                  // one fixed step of the director on the manual clock

// The benchmark's argument at `index`, 0 or 1: batches of one texture each, as before
// the renderer's texture slots, or up to eight textures a batch (the default). Set on
// the shared renderer; the counter "slots" reports it.
void useTextureSlots(benchmark::State& state, int index);
// Draw calls the renderer's batches ended early for in the last frame, by cause.
void reportBatchBreaks(benchmark::State& state);

// The pet's salon, running (no frame stepped yet); null, and the benchmark skipped
// with the reason, without GL, without the pack (VELMORA_ASSETS_DIR) or when it
// cannot be built.
Haircut* openSalon(benchmark::State& state, int pet);

}  // namespace salonbench
