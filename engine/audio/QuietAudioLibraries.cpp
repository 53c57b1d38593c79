#include "engine/audio/QuietAudioLibraries.h"

#include <cstdlib>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#endif

namespace engine {

#ifndef __EMSCRIPTEN__
namespace {

// ALSA's error handler type: file, line, function, error number, then a printf format.
void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace
#endif

void QuietAudioLibraries() {
    // OpenAL Soft reads its level when it first initialises, which is at the first device opened.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
#ifndef __EMSCRIPTEN__  // the browser's OpenAL speaks through no ALSA, and a page cannot load libraries
    // OpenAL Soft loads ALSA itself; loading it here first gives both the same library, whose handler
    // then stays set. The handle is kept for the life of the process on purpose. Where ALSA is not
    // installed there is nothing to quiet.
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
    if (!alsa) return;
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
#endif
}

}  // namespace engine
