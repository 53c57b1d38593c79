#pragma once
// The praise word that pops up over the board when a glass is filled; a section of the UI that holds its
// text. GUIManager adds it to the word's object and hands on to it.
#include <string>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class TweenSystem;
}  // namespace engine

namespace game {

class PraiseWord : public engine::Component {
public:
    bool _popTextOnGoing = false;

    void FindParts();
    /// Shows `word` in pure green. Repeated, it restarts its own sequence; otherwise it pops in unless it
    /// shows already, and goes `seconds` after the last call.
    void Pop(const std::string& word, bool repeatAnim, float seconds);
    /// Hides the word; runs on the timer that Pop sets.
    void KillPopText();

private:
    engine::TweenSystem& Tweens() const;

    engine::Ref<engine::Text> text;
};

}  // namespace game
