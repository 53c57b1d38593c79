/*
 * Builds a small UI from JSON files in a temporary folder and checks that the live objects match
 * what was written. The component registry and both asset kinds are set up first, then the
 * template is loaded, which brings in the sprite it names, and instanced into a test world with a
 * 480 x 853 screen. The checks then follow the hierarchy from the level box to the button and the
 * progress bar, and end with the canvas's list of things to draw.
 */
#include "engine/ui/UiComponents.h"

#include <fstream>
#include <gtest/gtest.h>
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestWorld.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

// The shape of the game's UI hierarchy: a canvas, its "SafeArea", a level box with a label, a button that
// grows in from scale 0 and a progress bar.
constexpr const char* kUi = R"({ "name": "Canvas",
  "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ],
  "children": [ { "name": "SafeArea",
    "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] } ],
    "children": [
      { "name": "LevelBox1", "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
            "anchoredPosition": [0, -40], "sizeDelta": [96, 96] },
          { "type": "Image", "sprite": "Canvas/levelCurrent", "color": [1, 1, 1, 0] } ],
        "children": [ { "name": "Text", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Text", "text": "<size=55>1</size>st", "fontSize": 40, "alignment": "MiddleCenter",
            "color": "#ffffff", "raycastTarget": false } ] } ] },
      { "name": "ButtonNormal", "transform": { "scale": [0, 0, 0] }, "components": [
          { "type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "anchoredPosition": [0, 120],
            "sizeDelta": [220, 80] },
          { "type": "Image", "color": "#3d8bff" },
          { "type": "Button", "interactable": false } ] },
      { "name": "LevelProgress", "components": [
          { "type": "RectTransform", "anchoredPosition": [0, 200], "sizeDelta": [300, 16] },
          { "type": "Slider", "maxValue": 80, "value": 20, "fillRect": "SafeArea/LevelProgress/Fill" } ],
        "children": [ { "name": "Fill", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
          { "type": "Image", "enabled": false } ] } ] } ] } ] })";

TEST(UiTemplate, TheUiHierarchyIsWrittenInJson) {
    testing_support::TempDir content;
    std::ofstream(content / "Ui.json") << kUi;
    std::filesystem::create_directories(content / "Canvas");
    std::ofstream(content / "Canvas/levelCurrent.sprite.json") << R"({ "size": [8, 4], "fill": "#ffb22e" })";
    ComponentRegistry registry;
    RegisterUiComponents(registry);
    ResourceStore store(content.path());
    Template::RegisterKind(store, registry);
    Sprite::RegisterKind(store);

    test::UiTestWorld w(480, 853);
    GameObject& root = Instantiate(w, *store.Load<Template>("Ui"));
    // Paths start below the root, so "Canvas" is not part of them. The result of Find is
    // dereferenced at once, so each path must exist.
    auto part = [&root](std::string_view path) -> GameObject& { return root.transform().Find(path)->gameObject(); };

    GameObject& box = part("SafeArea/LevelBox1");
    // Positions count upwards from the bottom left. The anchor (0.5, 1) is at (240, 853) and the
    // offset moves the pivot to (240, 813); as the pivot is the top centre, the left edge is 240 -
    // 48 = 192 and the bottom 813 - 96 = 717.
    test::ExpectRect(box.GetComponent<RectTransform>()->canvasRect(), {192, 717, 96, 96});
    const Image& image = *box.GetComponent<Image>();
    ASSERT_TRUE(image.sprite);
    EXPECT_EQ(image.sprite->width, 8);
    EXPECT_EQ(image.color(), (Rgba{1, 1, 1, 0}));

    const Text& label = *part("SafeArea/LevelBox1/Text").GetComponent<Text>();
    // The size tag covers only the "1"; the text after it falls back to the component's `fontSize`
    // of 40.
    EXPECT_EQ(label.runs(), (std::vector<TextRun>{{"1", 55}, {"st", 40}}));
    EXPECT_EQ(label.alignment, TextAnchor::MiddleCenter);
    EXPECT_FALSE(label.raycastTarget);

    GameObject& button = part("SafeArea/ButtonNormal");
    EXPECT_FALSE(button.GetComponent<Button>()->interactable);
    EXPECT_EQ(button.transform().localScale(), (Vec3{0, 0, 0}));
    // The button is written at scale 0, so it is brought to full size before its rectangle is
    // measured. Its centre is at (240, 120), which gives 240 - 110 = 130 and 120 - 40 = 80.
    button.transform().SetLocalScale({1, 1, 1});
    test::ExpectRect(button.GetComponent<RectTransform>()->canvasRect(), {130, 80, 220, 80});

    const Slider& bar = *part("SafeArea/LevelProgress").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(bar.value(), 20);
    EXPECT_FLOAT_EQ(bar.maxValue(), 80);
    ASSERT_EQ(bar.fillRect(), part("SafeArea/LevelProgress/Fill").GetComponent<RectTransform>());
    // The bar is 300 wide and centred at (240, 626.5), so its left edge is 90 and its bottom
    // 618.5. The fill takes value / maxValue = 20 / 80 of the width, which is 75. It is laid out
    // even though its Image is disabled.
    test::ExpectRect(bar.fillRect()->canvasRect(), {90, 618.5f, 75, 16});
    EXPECT_FALSE(part("SafeArea/LevelProgress/Fill").GetComponent<Image>()->enabled());

    // Draw order for the renderer: hierarchy order, the disabled fill left out.
    std::vector<std::string> drawn;
    std::vector<Rect> rects;
    for (const Canvas::Item& item : root.GetComponent<Canvas>()->Items()) {
        drawn.push_back(item.graphic->gameObject().name());
        rects.push_back(item.canvasRect());
    }
    // The level box is listed although its colour has alpha 0: being disabled removes an item,
    // being transparent does not.
    EXPECT_EQ(drawn, (std::vector<std::string>{"LevelBox1", "Text", "ButtonNormal"}));
    // Stops the test here on a wrong count, because the next lines index into the list.
    ASSERT_EQ(rects.size(), 3u);
    test::ExpectRect(rects[1], {192, 717, 96, 96});
    test::ExpectRect(rects[2], {130, 80, 220, 80});
}

}  // namespace
}  // namespace engine
