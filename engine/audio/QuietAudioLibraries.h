#pragma once
// The audio libraries print their own complaints to stderr when a device cannot be opened (no card, no
// server); the game already says "running silent" in one line of its own, so theirs is switched off.

namespace engine {

/// Turns off the logging of OpenAL Soft and of ALSA's library, before the first device is opened.
/// Keeps a log level the user set in ALSOFT_LOGLEVEL. Safe to call more than once.
void QuietAudioLibraries();

}  // namespace engine
