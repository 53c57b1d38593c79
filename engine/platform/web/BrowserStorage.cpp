#include "engine/platform/web/BrowserStorage.h"

#include <emscripten/emscripten.h>
#include <cstdlib>

namespace {

// The page's side (web/pre.js) does the IndexedDB work; a sync asked for while one runs follows it.
EM_JS(void, RequestSync, (), { if (Module.pourballSync) Module.pourballSync(); });
// The text is allocated on the heap for the caller to free; 0 means no problem.
EM_JS(char*, StorageProblem, (), {
    const problem = Module.pourballStorageProblem || "";
    return problem ? allocateUTF8(problem) : 0;
});
EM_JS(void, ShowPageNote, (const char* text), { if (Module.pourballNote) Module.pourballNote(UTF8ToString(text)); });

}  // namespace

namespace engine {

std::string BrowserStorage::Problem() {
    char* text = StorageProblem();
    if (!text) return {};
    std::string problem(text);
    std::free(text);
    return problem;
}

void BrowserStorage::ShowNote(const std::string& text) { ShowPageNote(text.c_str()); }

BrowserStorage::BrowserStorage(TraceBus& traceBus) : bus(traceBus) {
    subscription = bus.Subscribe([](const TraceEvent& e) {
        if (e.kind == "store" || e.kind == "analytics") RequestSync();
        if (e.kind == "store.failed") ShowPageNote("Progress could not be saved; the game goes on and tries again");
    });
}

// The bus is held by reference and must still exist here.
BrowserStorage::~BrowserStorage() { bus.Unsubscribe(subscription); }

}  // namespace engine
