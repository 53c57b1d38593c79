#include "engine/platform/web/WebVibration.h"

#include <emscripten/emscripten.h>

namespace {

EM_JS(int, HasVibration, (), { return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function'; });
// A browser may refuse (no user gesture yet, a frame without the permission): that costs nothing.
EM_JS(void, Vibrate, (int ms), { try { navigator.vibrate(ms); } catch (e) {} });

}  // namespace

namespace engine {

bool WebVibration::Available() { return HasVibration() != 0; }

void WebVibration::HeavyImpact() { Vibrate(kHeavyImpactMs); }

}  // namespace engine
