// The note that progress could not be saved: each failure the store names shows it over the play for a
// few seconds, drawn inside the safe area, and a later failure shows it again.
#include <gtest/gtest.h>
#include <algorithm>
#include "engine/ui/Canvas.h"
#include "game/ui/SaveNote.h"
#include "game/ui/UiElements.h"
#include "tests/game/ui/GameUiFixture.h"

namespace game::test {
namespace {

class SaveNoteShown : public GameUiFixture {
protected:
    bool NoteShown() const {
        const auto shown = ui::VisibleElements(*ui().gameObject().GetComponent<engine::Canvas>());
        return std::any_of(shown.begin(), shown.end(), [](const ui::UiElement& e) { return e.name == "SaveNote"; });
    }
    void Fail() { host->world().trace().Emit("store.failed", {{"fault", "database or disk is full"}}); }
};

TEST_F(SaveNoteShown, EachFailureShowsTheNoteForAWhile) {
    StartInPlay();
    EXPECT_FALSE(NoteShown());
    Fail();
    host->Frame();
    EXPECT_TRUE(NoteShown());
    RunSeconds(SaveNote::kSeconds - 1);
    EXPECT_TRUE(NoteShown());
    RunSeconds(1.5);
    EXPECT_FALSE(NoteShown());
    // A failure while the note shows keeps it for the whole time again.
    Fail();
    host->Frame();
    RunSeconds(SaveNote::kSeconds - 1);
    Fail();
    RunSeconds(SaveNote::kSeconds - 1);
    EXPECT_TRUE(NoteShown());
}

}  // namespace
}  // namespace game::test
