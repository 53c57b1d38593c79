#pragma once
// A timeline of tweens. Each tween added takes a place in it; one pass of the sequence lasts until the
// latest of them ends (or a trailing interval). The sequence plays its tweens in order of their start
// times; a tween begins, and reads its start values, when the timeline reaches it. On a restarting loop
// every tween is put back to its start values, latest first, so a property animated twice returns to
// where the first of them began.
#include <memory>
#include <vector>
#include "engine/tween/Tween.h"

namespace engine {

class Sequence final : public TweenOptions<Sequence> {
public:
    explicit Sequence(TweenSystem& system);
    ~Sequence() override;

    // A tween added here leaves the system and is played by the sequence from then on. Endless loops of
    // an added tween play once.
    /// After everything added so far.
    Sequence& Append(Tween& tween);
    /// At the moment the tween added last starts moving (its place plus its own delay).
    Sequence& Join(Tween& tween);
    /// At `seconds` from the start of the sequence.
    Sequence& Insert(float seconds, Tween& tween);
    /// Empty time after everything added so far.
    Sequence& AppendInterval(float seconds);

    /// Length of one pass.
    float duration() const { return time.duration; }

private:
    struct Element {
        double start = 0;  // place in the sequence
        double span = 0;   // its own delay plus all its passes
        std::unique_ptr<Tween> tween;
        double shown = -1; // own time it was last shown at; -1 before it begins
        bool completed = false;
    };

    void Capture() override {}
    void Apply(const TweenPhase& phase) override;
    void ApplyStart() override;
    bool Alive() const override;

    Sequence& Add(double start, Tween& tween);
    /// Shows every tween as it is at sequence time `at`, walking forward or backward in time.
    void PlayTo(double at, bool forward);
    void RewindElements();
    bool Forward(int loop) const { return time.loopType == LoopType::Restart || loop % 2 == 0; }

    std::vector<Element> elements;  // by start time; equal starts in the order added
    double lastStart = 0;           // where the tween added last starts moving
    double end = 0;                 // end of everything added, intervals included
    int shownLoop = -1;             // pass last shown; -1 before the first
};

}  // namespace engine
