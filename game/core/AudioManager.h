#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "game/core/TandroBehavior.h"

namespace engine {
class ComponentRegistry;
}

namespace game {

/// One sound of the table, as the scene sets it.
struct SfxClipsClass {
    std::string clipName = "SFX Name";
    std::shared_ptr<const engine::AudioClip> audioClip;
    float clipVolume = 1;
    bool randomizePitch = false;            ///< each play draws a pitch around 1
    bool usingPitch = false;                ///< each play takes the caller's pitch
    float randomizeRange = 0.15f;           ///< half-width of the random pitch range
    engine::Ref<engine::AudioSource> mySource;  ///< set by SetupSources, not by content
};

/// Plays the game's sound effects by name. Sounds whose pitch varies get a source of their own on this
/// object; the others share one source.
class AudioManager : public TandroBehavior {
public:
    std::vector<SfxClipsClass> sfxClips;
    /// The sounds by clipName, pointing into sfxClips (which does not change after SetupSources).
    std::unordered_map<std::string, SfxClipsClass*> SfxSources;

    void Awake() override;
    void Start() override;

    /// Plays the named sound once over whatever is sounding; a name not in the table is ignored.
    void PlaySfx(const std::string& clipName, float pitch);

    /// Makes AudioManager and SfxClipsClass configurable from templates.
    static void Register(engine::ComponentRegistry& registry);

private:
    void SetupSources();

    engine::Ref<engine::AudioSource> _mainSfxSource;
};

}  // namespace game
