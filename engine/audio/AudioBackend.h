#pragma once
// Where the mix goes. The AudioSystem tells its backend of every play and stop, and once a frame lets
// it pull from the mixer: a device renders what it needs, a silent backend skips the frames due.
#include <cstddef>
#include <string>
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class AudioMixer;

struct AudioPlay {
    std::string clip;            ///< clip name
    Ref<GameObject> object;      ///< the source's object
    std::string objectName;      ///< its name when the play began
    float volume = 1;            ///< source volume x volume scale
    float pitch = 1;             ///< source pitch at the start
    bool oneShot = false;
    double time = 0;             ///< scaled game time
};

struct AudioStop {
    Ref<GameObject> object;
    std::string objectName;
    size_t voicesStopped = 0;    ///< how many voices of the source were sounding
    double time = 0;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void OnPlay(const AudioPlay&) {}
    virtual void OnStop(const AudioStop&) {}
    /// Once a frame. `framesDue` is how far the frame's real time moved the output, in frames.
    virtual void Pump(AudioMixer& mixer, size_t framesDue) = 0;
};

}  // namespace engine
