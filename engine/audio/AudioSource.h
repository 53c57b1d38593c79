#pragma once
#include <memory>
#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {

class ComponentRegistry;
class GameObject;

/// Plays clips from its object. One main voice (Play/Stop, may loop) plus any number of one-shot voices
/// that overlap and mix over it. Volume and pitch are read while voices sound, so a change reaches the
/// plays still under way. Voices end with the component. With no AudioSystem in the world, plays are silent.
class AudioSource : public Behaviour {
public:
    std::shared_ptr<const AudioClip> clip;  ///< what Play starts
    float volume = 1;                       ///< gain of every voice of this source
    float pitch = 1;                        ///< playback rate; 2 plays an octave up in half the time
    bool playOnAwake = true;                ///< Play when the component wakes, if it has a clip
    bool loop = false;                      ///< the main voice starts over at its end

    void Awake() override;

    /// (Re)starts `clip` on the main voice; one-shots keep sounding. No clip: nothing happens.
    void Play();
    /// Silences every voice of this source, one-shots included.
    void Stop();
    /// Plays `oneShot` once at volume x volumeScale, over whatever this source already plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1);
    /// True while any voice of this source sounds.
    bool isPlaying() const;

    /// Stops every source on `root` and its descendants, inactive ones included.
    static void StopAllUnder(GameObject& root);
    /// Makes AudioSource configurable from templates; clips are ".sfx.json" paths.
    static void Register(ComponentRegistry& registry);
};

}  // namespace engine
