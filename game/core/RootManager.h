#pragma once
// The registry through which behaviours find the five managers. Each manager writes itself here in its
// creation hook; nothing clears an entry, and the scene owns the managers.

namespace game {

class LevelManager;
class GUIManager;
class AudioManager;
class GamePlayManager;
class AnimationManager;

class RootManager {
public:
    RootManager() = delete;
    static inline LevelManager* levelManager = nullptr;
    static inline GUIManager* uiManager = nullptr;
    static inline AudioManager* audioManager = nullptr;
    static inline GamePlayManager* gameplayManager = nullptr;
    static inline AnimationManager* animManager = nullptr;
};

}  // namespace game
