#include "WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <system_error>
#include <thread>

namespace meshx::detail {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;  // the browser build has none
#else
constexpr bool kThreads = true;
#endif

// Kept threads beyond this are not started; their blocks go to the threads there are.
constexpr std::int32_t kMaxHelpers = 63;
// How long a thread with nothing to do keeps looking before it sleeps: the passes of a level follow
// each other within microseconds, and waking a sleeping thread costs tens of them.
constexpr auto kSpinTime = std::chrono::microseconds(100);

inline void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Spins until `done()` or kSpinTime has passed; true when done.
template <class Done>
bool SpinUntil(const Done& done) {
    const auto until = std::chrono::steady_clock::now() + kSpinTime;
    for (;;) {
        for (int i = 0; i < 64; ++i) {
            if (done()) return true;
            Pause();
        }
        if (std::chrono::steady_clock::now() >= until) return false;
    }
}

// Blocks in one loop of a crew; longer loops are run as several.
constexpr std::int32_t kMaxBlocks = 0xffff;

// One caller's loop at a time, run by its owner and up to kMaxHelpers kept threads. A loop is a
// generation: its number, its block count and the next unclaimed block share one word, so a thread
// that looks late at a finished loop can claim no block of it, nor one of the next loop by the last
// one's count or job.
class Crew {
public:
    bool TryTake() { return !busy.exchange(true, std::memory_order_acquire); }
    void Give() { busy.store(false, std::memory_order_release); }

    // Only while taken.
    void Run(std::int32_t blocks, void (*run)(const void*, std::int32_t), const void* context) {
        Hire(std::min(blocks - 1, kMaxHelpers));
        jobRun.store(run, std::memory_order_relaxed);
        jobContext.store(context, std::memory_order_relaxed);
        done.store(0, std::memory_order_relaxed);
        ++generation;
        state.store(std::uint64_t{generation} << 32 | static_cast<std::uint64_t>(blocks) << 16,
                    std::memory_order_release);
        published.store(generation, std::memory_order_seq_cst);
        if (sleepers.load(std::memory_order_seq_cst) > 0) published.notify_all();
        Drain(generation);
        // Blocks claimed by others are running; wait for them.
        if (SpinUntil([&] { return done.load(std::memory_order_acquire) == blocks; })) return;
        for (std::int32_t d; (d = done.load(std::memory_order_acquire)) != blocks;)
            done.wait(d, std::memory_order_acquire);
    }

private:
    void Hire(std::int32_t helpers) {
        while (hired < helpers && !noMoreThreads) {
            try {
                std::thread([this, seen = generation] { Work(seen); }).detach();
                ++hired;
            } catch (const std::system_error&) {
                noMoreThreads = true;  // the threads there are share the blocks
            }
        }
    }

    [[noreturn]] void Work(std::uint32_t seen) {
        for (;;) {
            if (!SpinUntil([&] { return published.load(std::memory_order_acquire) != seen; })) {
                sleepers.fetch_add(1, std::memory_order_seq_cst);
                published.wait(seen, std::memory_order_seq_cst);
                sleepers.fetch_sub(1, std::memory_order_relaxed);
            }
            seen = published.load(std::memory_order_acquire);
            Drain(seen);
        }
    }

    // Claims and runs blocks of loop `g` until none is left.
    void Drain(std::uint32_t g) {
        std::uint64_t s = state.load(std::memory_order_acquire);
        // Read after the loop's word: a claim that succeeds below is of a loop not yet finished, whose
        // job its owner has not replaced.
        auto* run = jobRun.load(std::memory_order_relaxed);
        const void* context = jobContext.load(std::memory_order_relaxed);
        const auto blocks = static_cast<std::int32_t>(s >> 16 & 0xffff);
        while ((s >> 32) == g && static_cast<std::int32_t>(s & 0xffff) < blocks) {
            if (!state.compare_exchange_weak(s, s + 1, std::memory_order_acq_rel, std::memory_order_acquire))
                continue;
            run(context, static_cast<std::int32_t>(s & 0xffff));
            if (done.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks) done.notify_one();
            ++s;
        }
    }

    std::atomic<bool> busy{false};
    std::atomic<std::uint64_t> state{0};
    std::atomic<std::uint32_t> published{0};
    std::atomic<std::int32_t> sleepers{0};
    std::atomic<void (*)(const void*, std::int32_t)> jobRun{nullptr};
    std::atomic<const void*> jobContext{nullptr};
    std::atomic<std::int32_t> done{0};
    // The owner's alone.
    std::uint32_t generation = 0;
    std::int32_t hired = 0;
    bool noMoreThreads = false;
};

// The calling thread's loop, and beside it up to two more from other threads (a step runs two
// background tasks beside its passes).
constexpr int kCrews = 3;

Crew* Crews() {
    // Never destroyed: its threads sleep on it until the process ends, and a loop run from another
    // object's destructor at exit still finds it.
    static Crew* const crews = new Crew[kCrews];
    return crews;
}

}  // namespace

void RunBlocks(std::int32_t blocks, void (*run)(const void*, std::int32_t), const void* context) {
    if (kThreads && blocks > 1) {
        Crew* crews = Crews();
        for (int k = 0; k < kCrews; ++k) {
            if (!crews[k].TryTake()) continue;
            struct Slice {
                void (*run)(const void*, std::int32_t);
                const void* context;
                std::int32_t first;
            };
            for (std::int32_t first = 0; first < blocks; first += kMaxBlocks) {
                const Slice slice{run, context, first};
                crews[k].Run(std::min(kMaxBlocks, blocks - first),
                             [](const void* c, std::int32_t b) {
                                 const Slice& sl = *static_cast<const Slice*>(c);
                                 sl.run(sl.context, sl.first + b);
                             },
                             &slice);
            }
            crews[k].Give();
            return;
        }
    }
    for (std::int32_t b = 0; b < blocks; ++b) run(context, b);
}

}  // namespace meshx::detail
