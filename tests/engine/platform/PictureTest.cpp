// Renders tiny scenes offscreen and checks pixels. Where no offscreen GL context can be made (no EGL,
// no Mesa), the tests are skipped with the reason.
#include <gtest/gtest.h>
#include "engine/core/GameObject.h"
#include "engine/platform/OffscreenContext.h"
#include "engine/platform/PlatformError.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadow.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/AnimationSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpritePainter.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/ui/UiTestWorld.h"

namespace engine {
namespace {

constexpr int kWidth = 64, kHeight = 96;
constexpr Rgba kRed{1, 0, 0, 1};

void ExpectPixel(const gl::FramePixels& frame, int x, int yFromBottom, Rgba expected, float tolerance = 3 / 255.0f) {
    const Rgba p = frame.At(x, frame.height - 1 - yFromBottom);
    SCOPED_TRACE(::testing::Message() << "pixel (" << x << ", " << yFromBottom << ") is " << p.r << " " << p.g
                                      << " " << p.b);
    EXPECT_NEAR(p.r, expected.r, tolerance);
    EXPECT_NEAR(p.g, expected.g, tolerance);
    EXPECT_NEAR(p.b, expected.b, tolerance);
}

void AddMainCamera(World& w) {
    GameObject& cam = w.scene().CreateObject("Main Camera");
    cam.SetTag(Camera::kMainCameraTag);
    cam.transform().SetPosition({0, 0, -4});
    cam.AddComponent<Camera>();
}

// A 64 x 96 picture: sky blue at the top, green at the bottom; a camera 4 units in front of the origin,
// looking at it along +z.
class PictureTest : public ::testing::Test {
protected:
    void SetUp() override {
        try {
            context = OffscreenContext::Create();
        } catch (const PlatformError& e) {
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        UiSystem::In(w);
        w.AddSystem(std::make_unique<AnimationSystem>());
        renderer = &w.AddSystem(std::make_unique<gl::GlRenderer>(context->info()));
        RenderSettings& settings = RenderSettings::In(w);
        settings.skybox.SetColor(RenderSettings::kSkyTopColor, {0, 0, 1, 1});
        settings.skybox.SetColor(RenderSettings::kSkyBottomColor, {0, 1, 0, 1});
        AddMainCamera(w);
    }

    MeshRenderer& Cube(Vec3 at, Rgba color) {
        GameObject& g = w.scene().CreateObject("Cube");
        g.transform().SetPosition(at);
        g.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Cube);
        auto& r = g.AddComponent<MeshRenderer>();
        r.material().SetColor(color);
        return r;
    }

    Text& Label(std::string content, int fontSize) {
        GameObject& g = w.Rect("Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}).gameObject();
        auto& text = g.AddComponent<Text>();
        text.SetText(std::move(content));
        text.fontSize = fontSize;
        text.alignment = TextAnchor::MiddleCenter;
        return text;
    }

    // Pixels in the top 30 rows (the label's rectangle) that are no longer sky.
    int LabelPixels(const gl::FramePixels& f) const {
        int count = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (f.At(x, y).r > 0.5f) ++count;
        return count;
    }

    gl::FramePixels Render() {
        w.RunFrames(1);
        return renderer->ReadFrame();
    }

    std::unique_ptr<OffscreenContext> context;  // outlives the world and its renderer
    test::UiTestWorld w{kWidth, kHeight};
    gl::GlRenderer* renderer = nullptr;
};

TEST_F(PictureTest, SkyIsAGradientFromBottomToTop) {
    const gl::FramePixels f = Render();
    ASSERT_EQ(f.width, kWidth);
    ASSERT_EQ(f.height, kHeight);
    // Pixel centres: the top row is 95.5 / 96 of the way up.
    ExpectPixel(f, 0, kHeight - 1, {0, 0.5f / kHeight, 1 - 0.5f / kHeight, 1}, 2 / 255.0f);
    ExpectPixel(f, kWidth - 1, 0, {0, 1 - 0.5f / kHeight, 0.5f / kHeight, 1}, 2 / 255.0f);
    ExpectPixel(f, 5, kHeight / 2, {0, 0.5f, 0.5f, 1}, 3 / 255.0f);
}

TEST_F(PictureTest, ACubeFacingTheCameraShowsItsColourInTheMiddleTone) {
    Cube({0, 0, 0}, kRed);
    const gl::FramePixels f = Render();
    // The face towards the camera meets the light at about 66 degrees: the middle of the three tones.
    ExpectPixel(f, kWidth / 2, kHeight / 2, {0.82f, 0, 0, 1});
    // 3.5 units away with a 60 degree view, the cube is a quarter of the picture high: the corners are sky.
    EXPECT_LT(f.At(kWidth / 2, 10).r, 0.1f);
}

TEST_F(PictureTest, ATintMultipliesTheMaterialColour) {
    Cube({0, 0, 0}, {1, 1, 1, 1}).tint = {0, 0, 1, 1};
    ExpectPixel(Render(), kWidth / 2, kHeight / 2, {0, 0, 0.82f, 1});
}

TEST_F(PictureTest, FogCoversWhatLiesPastItsEnd) {
    Cube({0, 0, 0}, kRed);
    RenderSettings& s = RenderSettings::In(w);
    s.fog = true;
    s.fogColor = {1, 0, 1, 1};
    s.fogStartDistance = 0;
    s.fogEndDistance = 2;  // the cube's face is 3.5 away
    ExpectPixel(Render(), kWidth / 2, kHeight / 2, {1, 0, 1, 1});
}

TEST_F(PictureTest, ASeeThroughCubeBlendsWithTheSkyBehind) {
    Cube({0, 0, 0}, {1, 0, 0, 0.5f});
    const gl::FramePixels f = Render();
    // Half of the middle tone of red over the mid-height sky (0, 0.5, 0.5).
    ExpectPixel(f, kWidth / 2, kHeight / 2 - 1, {0.41f, 0.25f, 0.25f, 1}, 5 / 255.0f);
}

// The cube turned so that its top face looks at the camera: 3.5 units away, the face is about 24 pixels
// across, and a flat-rim size of 1 makes a border about 4 pixels wide inside its edges.
TEST_F(PictureTest, AFlatRimBordersTheTopFaceInItsColour) {
    struct RimCase {
        Vec3 turn;       // Euler degrees of the cube
        float size;      // "_FlatRimSize"
        bool rimAtEdge;  // the pixel 10 right of the middle shows the rim colour
    };
    // A small size leaves the pixel inside the border; a side face facing the camera gets none.
    constexpr RimCase kCases[] = {
        {{-90, 0, 0}, 1, true}, {{-90, 0, 0}, 0.25f, false}, {{-90, 0, 0}, 0, false}, {{0, 0, 0}, 1, false}};
    constexpr Rgba kRim{0, 1, 1, 1};
    MeshRenderer& cube = Cube({0, 0, 0}, kRed);
    cube.material().SetColor("_FlatRimColor", kRim);
    for (const RimCase& c : kCases) {
        SCOPED_TRACE(::testing::Message() << "turn " << c.turn.x << ", size " << c.size);
        cube.transform().SetRotation(Quat::Euler(c.turn));
        cube.material().SetFloat("_FlatRimSize", c.size);
        const gl::FramePixels f = Render();
        ExpectPixel(f, kWidth / 2, kHeight / 2, {0.82f, 0, 0, 1});
        ExpectPixel(f, kWidth / 2 + 10, kHeight / 2, c.rimAtEdge ? kRim : Rgba{0.82f, 0, 0, 1});
    }
}

TEST_F(PictureTest, APatternPaintsChecksOrStripesInWorldSpace) {
    // At 4 cells a unit, a row across the face towards the camera (a unit wide, about 24 pixels) crosses
    // several cells of checks or stripes.
    MeshRenderer& cube = Cube({0, 0, 0}, {1, 1, 1, 1});
    cube.material().SetColor("_PatternColor", {0, 0, 1, 1});
    cube.material().SetFloat("_PatternScale", 4);
    struct PatternCase {
        float kind;
        bool patterned;
    };
    for (const PatternCase& c : {PatternCase{0, false}, PatternCase{1, true}, PatternCase{2, true}}) {
        SCOPED_TRACE(c.kind);
        cube.material().SetFloat("_Pattern", c.kind);
        const gl::FramePixels f = Render();
        int blue = 0, white = 0;
        for (int x = kWidth / 2 - 10; x <= kWidth / 2 + 10; ++x) {
            const Rgba p = f.At(x, kHeight / 2);
            blue += p.r < 0.2f && p.b > 0.6f ? 1 : 0;
            white += p.r > 0.6f && p.b > 0.6f ? 1 : 0;
        }
        EXPECT_EQ(blue > 3, c.patterned);
        EXPECT_GT(white, 3);
    }
}

TEST_F(PictureTest, AFlatRimWithoutItsOwnColourTakesTheRimColour) {
    MeshRenderer& cube = Cube({0, 0, 0}, kRed);
    cube.transform().SetRotation(Quat::Euler({-90, 0, 0}));
    cube.material().SetColor("_RimColor", {1, 1, 0, 1});
    cube.material().SetFloat("_FlatRimSize", 1);
    ExpectPixel(Render(), kWidth / 2 - 10, kHeight / 2, {1, 1, 0, 1});
}

TEST_F(PictureTest, MeshesUploadOncePerSharedMesh) {
    Cube({-1, 0, 0}, kRed);
    Cube({1, 0, 0}, kRed);
    Render();
    Render();
    EXPECT_EQ(renderer->uploadedMeshCount(), 1u);
    EXPECT_EQ(renderer->lastFrame().drawCalls, 3);  // sky and two cubes
}

TEST_F(PictureTest, AParticleIsABillboardDisc) {
    GameObject& g = w.scene().CreateObject("Spark");
    auto& p = g.AddComponent<ParticleSystem>();
    p.emissionRate = 0;
    p.burstCount = 1;
    p.startSpeed = 0;
    p.startSize = 1;
    p.startLifetime = 100;
    p.startColor = {1, 1, 0, 1};
    p.Stop();  // it started on waking, before these settings
    p.Clear();
    p.Play();
    const gl::FramePixels f = Render();
    ASSERT_EQ(p.particleCount(), 1);
    ExpectPixel(f, kWidth / 2, kHeight / 2, {1, 1, 0, 1});
    // A unit square 4 units away spans about 21 pixels; its corners are cut away: a disc, not a square.
    EXPECT_GT(f.At(kWidth / 2 + 5, kHeight / 2 - 5).r, 0.9f);
    EXPECT_LT(f.At(kWidth / 2 + 8, kHeight / 2 - 8).r, 0.1f);
}

TEST_F(PictureTest, AContactShadowDarkensTheGroundUnderItsObjectWhileItRests) {
    struct ShadowCase {
        const char* what;
        float objectHeight;  // of the shadow's object above the ground
        float middle;        // the ground's brightness under the object
    };
    // The ground is white in full light; the shadow's opacity is 0.5 and its object rests 0.5 up.
    constexpr ShadowCase kCases[] = {
        {"resting", 0.5f, 0.5f}, {"lifted one unit", 1.5f, 0.75f}, {"far above", 4.0f, 1.0f}, {"sunk below", -0.2f, 1.0f}};
    GameObject& cam = Camera::main(w.scene())->gameObject();
    cam.transform().SetPosition({0, 3, 0});
    cam.transform().SetRotation(Quat::Euler({90, 0, 0}));
    Cube({0, -0.5f, 0}, {1, 1, 1, 1}).transform().SetLocalScale({6, 1, 6});
    GameObject& piece = w.scene().CreateObject("Piece");
    auto& shadow = piece.AddComponent<ContactShadow>();
    shadow.size = {1, 1};
    shadow.opacity = 0.5f;
    shadow.ground = 0;
    for (const ShadowCase& c : kCases) {
        SCOPED_TRACE(c.what);
        piece.transform().SetPosition({0, c.objectHeight, 0});
        const gl::FramePixels f = Render();
        ExpectPixel(f, kWidth / 2, kHeight / 2, {c.middle, c.middle, c.middle, 1}, 4 / 255.0f);
        // Two units off the middle is well outside the patch and its soft edge.
        ExpectPixel(f, kWidth / 2, kHeight / 2 + 40, {1, 1, 1, 1});
    }
}

TEST_F(PictureTest, AnImageFillsItsRectangleWithItsColour) {
    GameObject& g = w.Rect("Panel", {0, 0}, {0, 0}, {0, 0}, {2, 3}, {20, 10}).gameObject();
    g.AddComponent<Image>().SetColor({1, 1, 0, 1});
    const gl::FramePixels f = Render();
    ExpectPixel(f, 2, 3, {1, 1, 0, 1});    // lower-left pixel inside
    ExpectPixel(f, 21, 12, {1, 1, 0, 1});  // upper-right pixel inside
    EXPECT_LT(f.At(22, kHeight - 1 - 12).r, 0.1f);  // one to the right is sky
    EXPECT_LT(f.At(2, kHeight - 1 - 13).r, 0.1f);   // one above is sky
}

TEST_F(PictureTest, AHalfTransparentImageBlends) {
    GameObject& g = w.Rect("Dim", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}).gameObject();
    g.AddComponent<Image>().SetColor({1, 1, 1, 0.5f});
    // White at half over the mid-height sky (0, 0.5, 0.5).
    ExpectPixel(Render(), 5, kHeight / 2, {0.5f, 0.75f, 0.75f, 1}, 3 / 255.0f);
}

TEST_F(PictureTest, ASpriteIsStretchedOverTheImage) {
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 2;
    sprite->height = 1;
    sprite->pixels = {255, 0, 0, 255, 0, 0, 255, 255};  // red on the left, blue on the right
    GameObject& g = w.Rect("Flag", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {40, 10}).gameObject();
    g.AddComponent<Image>().sprite = sprite;
    const gl::FramePixels f = Render();
    ExpectPixel(f, 2, 5, {1, 0, 0, 1});
    ExpectPixel(f, 37, 5, {0, 0, 1, 1});
}

TEST_F(PictureTest, TextDrawsGlyphsInItsColourAndSize) {
    Text& label = Label("Hi", 20);
    label.SetColor({1, 1, 1, 1});
    const gl::FramePixels small = Render();
    const int smallCount = LabelPixels(small);
    EXPECT_GT(smallCount, 20);
    EXPECT_LT(smallCount, 64 * 30 / 2);  // glyphs, not a filled box

    label.SetText("<size=28>Hi</size>");
    const int largeCount = LabelPixels(Render());
    EXPECT_GT(largeCount, smallCount * 3 / 2);

    label.SetColor({1, 1, 1, 0});
    EXPECT_EQ(LabelPixels(Render()), 0);
}

TEST_F(PictureTest, APillDrawnWideKeepsRoundEndsInsteadOfStretchingThem) {
    // A 32 x 16 pill sprite over a 60 x 20 rectangle: its ends stay half circles of radius 10.
    auto pill = std::make_shared<Sprite>(PaintSprite({.width = 32, .height = 16, .radius = 8}));
    EXPECT_EQ(pill->corner, 8);
    GameObject& g = w.Rect("Pill", {0, 0}, {0, 0}, {0, 0}, {2, 3}, {60, 20}).gameObject();
    g.AddComponent<Image>().sprite = pill;
    const gl::FramePixels f = Render();
    auto shows = [&](int x, int y) { return f.At(2 + x, kHeight - 1 - (3 + y)).r > 0.6f; };
    // Inside the round end near its foot; a pill stretched whole would have an oval end that misses it.
    EXPECT_TRUE(shows(5, 1));
    EXPECT_TRUE(shows(5, 18));
    EXPECT_TRUE(shows(54, 1));
    // Beyond the round end's corner, and the middle of the flat part.
    EXPECT_FALSE(shows(0, 0));
    EXPECT_TRUE(shows(30, 0));
}

TEST_F(PictureTest, AnOutlinedTextKeepsItsGlyphsAndGainsABandRoundThem) {
    Text& label = Label("Hi", 20);
    label.SetColor({1, 0, 0, 1});
    auto count = [&](auto&& match) {
        const gl::FramePixels f = Render();
        int n = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < kWidth; ++x) n += match(f.At(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](Rgba p) { return p.r > 0.8f && p.g < 0.2f; };
    auto white = [](Rgba p) { return p.r > 0.8f && p.g > 0.8f && p.b > 0.8f; };
    const int glyphs = count(red);
    ASSERT_GT(glyphs, 20);
    EXPECT_EQ(count(white), 0);

    label.outlineColor = {1, 1, 1, 1};
    label.outlineWidth = 2;
    EXPECT_GT(count(white), glyphs / 2) << "a band round the glyphs";
    EXPECT_GT(count(red), glyphs / 2) << "the glyphs stay on top";
    label.SetColor({1, 0, 0, 0});
    EXPECT_EQ(count(white), 0) << "the band fades with the text";
}

// The shaders are written once for GL 3.3 core and GLES 3; both must build and draw the same picture.
gl::FramePixels RenderSampleScene(OffscreenContext::Api api) {
    auto context = OffscreenContext::Create(api);
    test::UiTestWorld w{kWidth, kHeight};
    UiSystem::In(w);
    auto& renderer = w.AddSystem(std::make_unique<gl::GlRenderer>(context->info()));
    AddMainCamera(w);
    GameObject& cube = w.scene().CreateObject("Cube");
    cube.transform().SetRotation(Quat::Euler({20, 30, 0}));
    cube.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::RoundedCube);
    cube.AddComponent<MeshRenderer>();
    GameObject& label = w.Rect("Label", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 30}).gameObject();
    label.AddComponent<Text>().SetText("Go!");
    w.RunFrames(1);
    return renderer.ReadFrame();
}

// A red cube turned about the view axis, so its edges are slanted, over a sky without red.
gl::FramePixels RenderSlantedCube(int samples, int& samplesUsed) {
    auto context = OffscreenContext::Create();
    test::UiTestWorld w{kWidth, kHeight};
    gl::ContextInfo info = context->info();
    info.samples = samples;
    auto& renderer = w.AddSystem(std::make_unique<gl::GlRenderer>(info));
    RenderSettings::In(w).skybox.SetColor(RenderSettings::kSkyTopColor, {0, 0, 1, 1});
    RenderSettings::In(w).skybox.SetColor(RenderSettings::kSkyBottomColor, {0, 1, 0, 1});
    AddMainCamera(w);
    GameObject& cube = w.scene().CreateObject("Cube");
    cube.transform().SetRotation(Quat::Euler({0, 0, 30}));
    cube.AddComponent<MeshFilter>().SetPrimitive(PrimitiveType::Cube);
    cube.AddComponent<MeshRenderer>().material().SetColor(kRed);
    w.RunFrames(1);
    samplesUsed = renderer.lastFrame().samples;
    return renderer.ReadFrame();
}

// Four samples per pixel give the pixels a slanted edge crosses a share of the face's red; one sample
// gives each pixel all or nothing.
TEST(PictureSamples, FourSamplesSmoothSlantedEdges) {
    auto partlyRed = [](const gl::FramePixels& f) {
        int count = 0;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x)
                if (const float r = f.At(x, y).r; r > 0.12f && r < 0.7f) ++count;
        return count;
    };
    gl::FramePixels smooth, plain, most;
    int smoothSamples = 0, plainSamples = 0, mostSamples = 0;
    try {
        smooth = RenderSlantedCube(4, smoothSamples);
        plain = RenderSlantedCube(1, plainSamples);
        // More than the context offers is held to what it offers, not a failed target.
        most = RenderSlantedCube(1000, mostSamples);
    } catch (const PlatformError& e) {
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    EXPECT_EQ(smoothSamples, 4);
    EXPECT_EQ(plainSamples, 1);
    EXPECT_GE(mostSamples, 4);
    EXPECT_LT(mostSamples, 1000);
    EXPECT_GT(partlyRed(most), 20);
    EXPECT_GT(partlyRed(smooth), 20);
    EXPECT_EQ(partlyRed(plain), 0);
}

TEST(PictureDialects, GlCoreAndGlesDrawTheSamePicture) {
    gl::FramePixels core, es;
    try {
        core = RenderSampleScene(OffscreenContext::Api::GlCore);
        es = RenderSampleScene(OffscreenContext::Api::Gles);
    } catch (const PlatformError& e) {
        GTEST_SKIP() << "no offscreen GL here: " << e.what();
    }
    ASSERT_EQ(core.rgba.size(), es.rgba.size());
    EXPECT_TRUE(core.rgba == es.rgba);
}

}  // namespace
}  // namespace engine
