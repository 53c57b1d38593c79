#pragma once
#include <vector>
#include "engine/audio/NullAudioBackend.h"

namespace engine {

/// Silent, and keeps every play and stop in order, for tests to assert on.
class RecordingAudioBackend : public NullAudioBackend {
public:
    std::vector<AudioPlay> plays;
    std::vector<AudioStop> stops;

    void OnPlay(const AudioPlay& play) override { plays.push_back(play); }
    void OnStop(const AudioStop& stop) override { stops.push_back(stop); }
};

}  // namespace engine
