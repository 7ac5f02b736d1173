/*
 * Drives GlowPaint by method name through the Java bridge and checks what comes out on the canvas
 * texture, in the call log and in the native object. The fixture registers the class and a 64 by
 * 48 texture whose integer id stands for it across the bridge. Open then plays the opening calls
 * in order, and drawBitmapForDrawing is the one that needs the others before it. Most pictures are
 * a cross on a transparent ground, so a test knows which pixels are line and which are page.
 */
#include "glow/canvas/GlowPaint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "glow/canvas/TextureHandles.h"
#include "platform/core/Log.h"
#include "platform/io/PngCodec.h"
#include "platform/plugins/AndroidJavaClass.h"
#include "platform/plugins/AndroidJavaObject.h"
#include "platform/plugins/JavaClassRegistry.h"
#include "platform/render/Texture2D.h"

namespace colorwood::glow {
namespace {

using engine::core::Color32;
using engine::core::LogCapture;
using engine::plugins::AndroidJavaObject;
using engine::plugins::JavaBytes;
using engine::render::Texture2D;

// A PNG of w x h pixels, top row first as files are, from a color function of (x, y) with
// y counted from the bottom.
template <class F>
JavaBytes Png(int w, int h, F color) {
    // The cast comes before the multiplications, so the byte count is computed in size_t rather
    // than int.
    engine::io::Image image{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Flips the rows: with h = 48, file row 0 asks for the color at y = 47 and file row 47
            // for y = 0.
            const Color32 c = color(x, h - 1 - y);
            std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    }
    return *engine::io::PngCodec::Encode(image);
}

// Texture rows count from the bottom like the y that Png passes on, so the picture is encoded
// upright and can be given back as a starting picture.
JavaBytes PngOf(const Texture2D& texture) {
    return Png(texture.width(), texture.height(),
               [&](int x, int y) { return texture.GetPixel32(x, y); });
}

// The cross is one pixel wide: at 64 by 48 it fills column 32 and row 24. Everything else has
// alpha 0, so (32, 5) probes a line and (5, 5) the page.
JavaBytes LineArt(int w, int h, Color32 line) {
    return Png(w, h, [&](int x, int y) {
        return (x == w / 2 || y == h / 2) ? line : Color32{0, 0, 0, 0};
    });
}

class GlowPaintTest : public ::testing::Test {
protected:
    static constexpr int kW = 64, kH = 48;

    void SetUp() override {
        GlowPaint::Register();
        texture = std::make_shared<Texture2D>(kW, kH);
        // The fixture holds the owning pointer. Resetting it is enough to make the texture
        // disappear for the painter, which one test below relies on.
        id = TextureHandles::Add(texture);
    }
    // Pairs with Register in SetUp, as the registry is reached through static calls and would
    // otherwise carry the class into the next test.
    void TearDown() override { engine::plugins::JavaClassRegistry::Unregister(GlowPaint::kClassName); }

    // The painter's opening sequence through the bridge.
    void Open(AndroidJavaObject& paint, const JavaBytes& start) {
        engine::plugins::AndroidJavaClass player(engine::plugins::JavaClassRegistry::kPlayerClass);
        auto activity = player.GetStatic<engine::plugins::JavaObjectPtr>("currentActivity");
        paint.Call("setContext", activity->Call<engine::plugins::JavaObjectPtr>("getApplicationContext"));
        paint.Call("SetBitmapFromOrvel", start, id);
        paint.Call("initPaint");
        // Both pictures have the canvas size and the same cross, one colored and one white. After
        // this call the painter counts as open.
        paint.Call("drawBitmapForDrawing", 0, kH, LineArt(kW, kH, {120, 60, 200, 255}),
                   LineArt(kW, kH, {255, 255, 255, 255}));
    }

    // Reaches the C++ object behind the bridge, for state such as the log, color and mode that the
    // tests compare directly.
    std::shared_ptr<GlowPaint> Native(AndroidJavaObject& paint) { return paint.Native<GlowPaint>(); }

    std::shared_ptr<Texture2D> texture;
    int id = 0;
};

TEST_F(GlowPaintTest, TheBridgeLogsEveryCallInOrderWithItsArguments) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    ASSERT_TRUE(paint.IsValid());
    // Open does not return its pictures, so the start picture is built here to know the length the
    // log must show.
    const JavaBytes start = LineArt(kW, kH, {120, 60, 200, 255});
    Open(paint, start);
    paint.Call("setGlowColor", 255.0f, 255.0f, 255.0f, 255.0f);
    paint.Call("setDrawMode", 0);
    paint.Call("touchDown", 10.0f, 12.5f);
    paint.Call("touchDragg", 20.0f, 12.5f);
    paint.Call("touchUp", 20.0f, 12.5f);
    paint.Call("DrawSticker", 3.0f, 4.0f);
    paint.Call("touchUp2");
    paint.Call("Undo");
    // Byte arrays are logged by length, the context by its type name, and floats without trailing
    // zeros: 10.0f reads 10 while 12.5f stays 12.5.
    const std::vector<std::string> expected = {
        "setContext(android.content.Context)",
        "SetBitmapFromOrvel(byte[" + std::to_string(start.size()) + "], " + std::to_string(id) + ")",
        "initPaint()",
        "drawBitmapForDrawing(0, 48, byte[" + std::to_string(start.size()) + "], byte[" +
            std::to_string(LineArt(kW, kH, {255, 255, 255, 255}).size()) + "])",
        "setGlowColor(255, 255, 255, 255)",
        "setDrawMode(0)",
        "touchDown(10, 12.5)",
        "touchDragg(20, 12.5)",
        "touchUp(20, 12.5)",
        "DrawSticker(3, 4)",
        "touchUp2()",
        "Undo()",
    };
    EXPECT_EQ(Native(paint)->CallLog(), expected);
}

TEST_F(GlowPaintTest, StrokesReachTheCanvasTexture) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    Open(paint, LineArt(kW, kH, {120, 60, 200, 255}));
    // Taken after the opening, which may itself have changed the texture, so a later rise can come
    // only from the calls that follow.
    const std::uint64_t version = texture->Version();
    EXPECT_EQ(texture->GetPixel32(kW / 2, 5), (Color32{120, 60, 200, 255}));
    EXPECT_EQ(texture->GetPixel32(5, 5), GlowCanvas::kPageColor);
    paint.Call("setGlowColor", 0.0f, 255.0f, 128.0f, 255.0f);
    paint.Call("setDrawMode", 0);
    paint.Call("touchDown", 8.0f, 8.0f);
    paint.Call("touchUp", 20.0f, 8.0f);
    EXPECT_GT(texture->Version(), version);
    // The texture must hold exactly the native canvas pixels, which shows that the stroke was
    // uploaded and not just painted in memory.
    const std::vector<Color32> shown = texture->GetPixels32();
    const auto painted = Native(paint)->Canvas().Pixels();
    EXPECT_TRUE(std::equal(shown.begin(), shown.end(), painted.begin()));
    // Halfway along the stroke, (8 + 20) / 2 = 14. No touchDragg was sent, so touchUp itself has
    // to draw the segment up to its own point.
    EXPECT_EQ(texture->GetPixel32(14, 8).g, 255);
}

TEST_F(GlowPaintTest, SavingAndReopeningGivesTheSamePixels) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    Open(paint, LineArt(kW, kH, {120, 60, 200, 255}));
    paint.Call("setGlowColor", 255.0f, 0.0f, 180.0f, 255.0f);
    paint.Call("setDrawMode", 0);
    paint.Call("touchDown", 5.0f, 40.0f);
    paint.Call("touchDragg", 30.0f, 10.0f);
    paint.Call("touchUp", 60.0f, 30.0f);
    const JavaBytes saved = PngOf(*texture);

    // A second texture with its own id keeps the first result intact for the comparison.
    auto again = std::make_shared<Texture2D>(kW, kH);
    const int againId = TextureHandles::Add(again);
    AndroidJavaObject reopened(GlowPaint::kClassName);
    reopened.Call("SetBitmapFromOrvel", saved, againId);
    reopened.Call("initPaint");
    reopened.Call("drawBitmapForDrawing", 0, kH, LineArt(kW, kH, {120, 60, 200, 255}),
                  LineArt(kW, kH, {255, 255, 255, 255}));
    EXPECT_EQ(again->GetPixels32(), texture->GetPixels32());
    // Compares the encoded bytes too, so saving a reopened page again yields the same file.
    EXPECT_EQ(PngOf(*again), saved);
}

TEST_F(GlowPaintTest, CallsBeforeTheOpeningOrAfterTheTextureIsGoneDoNothing) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    paint.Call("setDrawMode", 0);
    paint.Call("touchDown", 8.0f, 8.0f);
    paint.Call("touchUp", 20.0f, 8.0f);
    paint.Call("Undo");
    EXPECT_FALSE(Native(paint)->IsOpen());
    // The new texture still reads all zeros, so the early stroke left nothing on it.
    EXPECT_EQ(texture->GetPixel32(10, 8), (Color32{0, 0, 0, 0}));

    // drawBitmapForDrawing without the two calls before it opens nothing.
    {
        LogCapture log;
        paint.Call("drawBitmapForDrawing", 0, kH, LineArt(kW, kH, {1, 2, 3, 255}), JavaBytes{});
        EXPECT_TRUE(log.Contains("drawBitmapForDrawing before SetBitmapFromOrvel"));
        EXPECT_FALSE(Native(paint)->IsOpen());
    }

    Open(paint, LineArt(kW, kH, {120, 60, 200, 255}));
    ASSERT_TRUE(Native(paint)->IsOpen());
    // After Reset the same stroke must be ignored: (10, 8) lies on its path from x = 8 to 20 and
    // still shows the page color.
    Native(paint)->Reset();
    paint.Call("touchDown", 8.0f, 8.0f);
    paint.Call("touchUp", 20.0f, 8.0f);
    EXPECT_EQ(texture->GetPixel32(10, 8), GlowCanvas::kPageColor);

    // The same object can be opened again after Reset. The lost texture is then noticed at the
    // next touch, which logs it and closes the painter.
    Open(paint, LineArt(kW, kH, {120, 60, 200, 255}));
    texture.reset();  // the painter leaves and lets its texture go
    LogCapture log;
    paint.Call("touchDown", 8.0f, 8.0f);
    EXPECT_TRUE(log.Contains("the canvas texture is gone"));
    EXPECT_FALSE(Native(paint)->IsOpen());
}

TEST_F(GlowPaintTest, AnUnknownTextureIdIsAnError) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    LogCapture log;
    // The log is read only after all three calls, so the test does not fix which of them reports
    // the unknown id.
    paint.Call("SetBitmapFromOrvel", LineArt(kW, kH, {1, 2, 3, 255}), id + 1000);
    paint.Call("initPaint");
    paint.Call("drawBitmapForDrawing", 0, kH, LineArt(kW, kH, {1, 2, 3, 255}), JavaBytes{});
    EXPECT_TRUE(log.Contains("GlowPaint: no canvas texture has the id " + std::to_string(id + 1000)));
    EXPECT_FALSE(Native(paint)->IsOpen());
    EXPECT_EQ(TextureHandles::Find(0), nullptr);
    EXPECT_EQ(TextureHandles::Find(-1), nullptr);
}

TEST_F(GlowPaintTest, AStartingPictureOfAnotherSizeOrBrokenFallsBackToTheLineArt) {
    // Half of a valid PNG: the beginning is intact but the data ends early.
    const JavaBytes broken = [] {
        JavaBytes bytes = LineArt(kW, kH, {9, 9, 9, 255});
        bytes.resize(bytes.size() / 2);
        return bytes;
    }();
    for (const JavaBytes& start : {LineArt(kW + 1, kH, {9, 9, 9, 255}), broken}) {
        AndroidJavaObject paint(GlowPaint::kClassName);
        LogCapture log;
        Open(paint, start);
        EXPECT_TRUE(log.Contains("the line art is used"));
        ASSERT_TRUE(Native(paint)->IsOpen());
        // Column 32 is a line in the 65 pixel wide start picture as well, where it is 9, 9, 9.
        // Reading 120, 60, 200 therefore proves that the line art was used.
        EXPECT_EQ(texture->GetPixel32(kW / 2, 3), (Color32{120, 60, 200, 255}));
    }
}

TEST_F(GlowPaintTest, ColorsAndModesFromOutsideAreChecked) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    Open(paint, LineArt(kW, kH, {120, 60, 200, 255}));
    // NaN becomes 0, 300 is held to 255 and -4 to 0, which gives 0, 255, 0.
    paint.Call("setGlowColor", std::nanf(""), 300.0f, -4.0f, 255.0f);
    EXPECT_EQ(Native(paint)->Canvas().Color(), (Color32{0, 255, 0, 255}));
    LogCapture log;
    paint.Call("setDrawMode", 7);
    EXPECT_TRUE(log.Contains("there is no draw mode 7"));
    // No mode was set before, so the refused 7 must leave Draw in place.
    EXPECT_EQ(Native(paint)->Canvas().Mode(), GlowCanvas::DrawMode::Draw);
    paint.Call("setLineWidth", 1e6f);
    EXPECT_EQ(Native(paint)->Canvas().LineWidth(), GlowCanvas::kMaxLineWidth);
    paint.Call("SetSticker", JavaBytes{1, 2, 3});
    EXPECT_TRUE(log.Contains("the sticker does not decode"));
}

TEST_F(GlowPaintTest, ToastsAreShownAsALogLine) {
    AndroidJavaObject paint(GlowPaint::kClassName);
    LogCapture log;
    // The trailing space has to survive the bridge, as the stored toast is compared exactly.
    paint.Call("callToast", "Image Saved ", 0);
    EXPECT_EQ(Native(paint)->Toast(), "Image Saved ");
    EXPECT_TRUE(log.Contains("Toast: Image Saved "));
}

}  // namespace
}  // namespace colorwood::glow
