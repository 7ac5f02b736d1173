/*
 * Checks that C++ objects can be created and called by Java-style class and method names. SetUp
 * registers a fake class with its constructor, methods and statics; a test then creates objects by
 * that name, and the types of the arguments pick the signature to run. A call that cannot be made
 * logs a line and gives a default value instead of throwing, so many tests hold a LogCapture and
 * compare both. The registry is shared state, which is why TearDown removes the class again.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/plugins/AndroidJavaClass.h"
#include "platform/plugins/AndroidJavaObject.h"
#include "platform/plugins/JavaClassRegistry.h"

namespace engine::plugins {
namespace {

// Expected log texts below spell this name out, so a change here must be made there too.
constexpr const char* kFake = "org.colorwood.test.FakeCanvas";

// A stand-in for a native plug-in: it remembers every call it receives.
struct FakeCanvas {
    // Many tests create the object without arguments although SetUp lists only the (int, string)
    // constructor, so registration has to offer the default constructor by itself.
    FakeCanvas() = default;
    FakeCanvas(int h, std::string n) : height(h), name(std::move(n)) {}

    void setLineWidth(float width) { calls.push_back("setLineWidth " + std::to_string(width)); }
    void SetBitmap(const JavaBytes& bytes, int pointer) {
        calls.push_back("SetBitmap " + std::to_string(bytes.size()) + " " +
                        std::to_string(pointer));
    }
    // Takes one buffer as a view and one by value, so both ways of receiving bytes are covered;
    // only their sizes are noted.
    void drawBitmap(int zero, int h, std::span<const std::uint8_t> lines, JavaBytes white) {
        calls.push_back("drawBitmap " + std::to_string(zero) + " " + std::to_string(h) + " " +
                        std::to_string(lines.size()) + " " + std::to_string(white.size()));
    }
    bool invert(bool value) { return !value; }
    std::int64_t nextHandle(std::int64_t handle) { return handle + 1; }
    std::string echo(const std::string& text) const { return text + "!"; }
    int add(int a, int b) { return a + b; }
    // The extra 0.5 tells the overloads apart: 2 and 3 give 5 as ints but 5.5 as floats.
    float add(float a, float b) { return a + b + 0.5f; }
    JavaBytes bytes() const { return {1, 2, 3}; }
    int widthOf(std::int64_t) { return 64; }
    int widthOf(int) { return 32; }
    int addImageToGallery(std::string path, JavaObjectPtr resolver) {
        calls.push_back("addImageToGallery " + path);
        // Two non-zero answers, so a resolver that arrived, one that did not, and the 0 of a
        // failed call are all distinct.
        return resolver != nullptr && resolver->IsValid() ? 1 : 2;
    }
    void explode() { throw std::runtime_error("the canvas is gone"); }

    int height = 0;
    std::string name;
    std::vector<std::string> calls;
};

class AndroidJavaObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Signatures come from the C++ types of the functions, so an overloaded name needs a cast
        // to pick one. The registered name is free to differ, as SetBitmapFromOrvel does from
        // SetBitmap, and a lambda can serve as a method when it takes the object as its first
        // parameter.
        JavaClassRegistry::Register<FakeCanvas>(kFake)
            .Constructor<int, const std::string&>()
            .Method("setLineWidth", &FakeCanvas::setLineWidth)
            .Method("SetBitmapFromOrvel", &FakeCanvas::SetBitmap)
            .Method("drawBitmapForDrawing", &FakeCanvas::drawBitmap)
            .Method("invert", &FakeCanvas::invert)
            .Method("nextHandle", &FakeCanvas::nextHandle)
            .Method("echo", &FakeCanvas::echo)
            .Method("add", static_cast<int (FakeCanvas::*)(int, int)>(&FakeCanvas::add))
            .Method("add", static_cast<float (FakeCanvas::*)(float, float)>(&FakeCanvas::add))
            .Method("bytes", &FakeCanvas::bytes)
            // The long overload first, so only an exact-match-first rule finds the int one.
            .Method("widthOf", static_cast<int (FakeCanvas::*)(std::int64_t)>(&FakeCanvas::widthOf))
            .Method("widthOf", static_cast<int (FakeCanvas::*)(int)>(&FakeCanvas::widthOf))
            .Method("addImageToGallery", &FakeCanvas::addImageToGallery)
            .Method("explode", &FakeCanvas::explode)
            .Method("touchDown",
                    [](FakeCanvas& self, float x, float y) {
                        self.calls.push_back("touchDown " + std::to_string(static_cast<int>(x)) +
                                             "," + std::to_string(static_cast<int>(y)));
                    })
            .StaticMethod("describe",
                          [](int n) { return std::string("canvas ") + std::to_string(n); })
            .StaticField("maxHeight", [] { return JavaValue(4096); });
    }
    void TearDown() override { JavaClassRegistry::Unregister(kFake); }
};

TEST_F(AndroidJavaObjectTest, MethodsAreCalledByNameWithEveryArgumentType) {
    AndroidJavaObject canvas(kFake);
    ASSERT_TRUE(canvas.IsValid());
    core::LogCapture log;
    canvas.Call("setLineWidth", 12.5f);
    canvas.Call("SetBitmapFromOrvel", JavaBytes{1, 2, 3, 4}, 77);
    const std::vector<std::uint8_t> lines(10, 0);
    canvas.Call("drawBitmapForDrawing", 0, 640, std::span<const std::uint8_t>(lines), JavaBytes(5));
    canvas.Call("touchDown", 3.0f, 4.0f);
    EXPECT_TRUE(canvas.Call<bool>("invert", false));
    // A value past 32 bits: a handle squeezed through an int on the way in or out would lose it.
    EXPECT_EQ(canvas.Call<std::int64_t>("nextHandle", std::int64_t{1} << 40),
              (std::int64_t{1} << 40) + 1);
    EXPECT_EQ(canvas.Call<std::string>("echo", "Image Saved "), "Image Saved !");
    EXPECT_EQ(canvas.Call<JavaBytes>("bytes"), (JavaBytes{1, 2, 3}));

    std::shared_ptr<FakeCanvas> native = canvas.Native<FakeCanvas>();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->calls, (std::vector<std::string>{"setLineWidth 12.500000", "SetBitmap 4 77",
                                                       "drawBitmap 0 640 10 5", "touchDown 3,4"}));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AndroidJavaObjectTest, OverloadsAreChosenByArgumentTypesAndIntsWidenToLong) {
    AndroidJavaObject canvas(kFake);
    EXPECT_EQ(canvas.Call<int>("add", 2, 3), 5);
    EXPECT_FLOAT_EQ(canvas.Call<float>("add", 2.0f, 3.0f), 5.5f);
    // nextHandle takes only a long, so the int 41 is widened. widthOf has both: an int must reach
    // the int version and give 32, although the long one was registered first and would accept it
    // by widening.
    EXPECT_EQ(canvas.Call<std::int64_t>("nextHandle", 41), 42);
    EXPECT_EQ(canvas.Call<int>("widthOf", 7), 32);
    EXPECT_EQ(canvas.Call<int>("widthOf", std::int64_t{7}), 64);
    // An int result may be read as a long, never the other way round.
    EXPECT_EQ(canvas.Call<std::int64_t>("add", 1, 1), 2);
}

TEST_F(AndroidJavaObjectTest, ConstructorArgumentsPickTheConstructor) {
    AndroidJavaObject sized(kFake, 1920, "main");
    ASSERT_TRUE(sized.IsValid());
    EXPECT_EQ(sized.Native<FakeCanvas>()->height, 1920);
    EXPECT_EQ(sized.Native<FakeCanvas>()->name, "main");

    core::LogCapture log;
    // A float is not cut down to an int, so no constructor matches. The wrapper still exists, and
    // a call on it logs and returns the default.
    AndroidJavaObject wrong(kFake, 1.5f);
    EXPECT_FALSE(wrong.IsValid());
    EXPECT_TRUE(
        log.Contains("AndroidJavaObject: class org.colorwood.test.FakeCanvas has no "
                     "constructor (float)"));
    EXPECT_EQ(wrong.Call<int>("add", 1, 2), 0);
    EXPECT_TRUE(log.Contains("was not created"));
}

TEST_F(AndroidJavaObjectTest, CopiesShareOneNativeObject) {
    AndroidJavaObject canvas(kFake);
    AndroidJavaObject copy = canvas;
    copy.Call("setLineWidth", 1.0f);
    // The call made through the copy shows on the original, so copying duplicates the handle and
    // not the canvas.
    EXPECT_EQ(canvas.Native<FakeCanvas>()->calls.size(), 1u);
    // Asking for a type other than the registered one gives null, not a wrongly typed pointer.
    EXPECT_EQ(canvas.Native<std::string>(), nullptr);
}

struct BadCall {
    const char* what;
    std::string method;
    std::vector<JavaValue> args;
    std::string logged;
    // GoogleTest finds this by argument-dependent lookup and prints the short name of a failed
    // case instead of raw bytes.
    friend void PrintTo(const BadCall& c, std::ostream* os) { *os << c.what; }
};

class BadCalls : public AndroidJavaObjectTest, public ::testing::WithParamInterface<BadCall> {};

TEST_P(BadCalls, AreLoggedAndGiveNoResult) {
    const BadCall& c = GetParam();
    AndroidJavaObject canvas(kFake);
    core::LogCapture log;
    // The empty optional separates a failed call from one that returned zero or an empty string,
    // which the defaults of Call do not.
    EXPECT_EQ(canvas.CallValues(c.method, c.args), std::nullopt) << c.what;
    EXPECT_EQ(log.Count("AndroidJavaObject: "), 1u) << c.what;
    EXPECT_TRUE(log.Contains(c.logged))
        << c.what << ": " << (log.Lines().empty() ? "" : log.Lines()[0].text);
    EXPECT_TRUE(canvas.Native<FakeCanvas>()->calls.empty());
}

// An int widens to long but not to float, a long does not narrow to int, and null does not pass
// for bytes. The exception from explode must stop at the call and become a log line with its text.
// For add, the known signatures are listed in the order of registration.
INSTANTIATE_TEST_SUITE_P(
    Table, BadCalls,
    ::testing::Values(
        BadCall{"unknown method", "paintTheCat", {}, "FakeCanvas: no method \"paintTheCat\""},
        BadCall{"too few arguments",
                "touchDown",
                {JavaValue(1.0f)},
                "no overload touchDown(float) (known: touchDown(float, float))"},
        BadCall{"too many arguments",
                "setLineWidth",
                {JavaValue(1.0f), JavaValue(2.0f)},
                "no overload setLineWidth(float, float)"},
        BadCall{"int where float", "setLineWidth", {JavaValue(3)}, "no overload setLineWidth(int)"},
        BadCall{
            "string where bytes",
            "SetBitmapFromOrvel",
            {JavaValue(std::string("png")), JavaValue(1)},
            "no overload SetBitmapFromOrvel(String, int) (known: SetBitmapFromOrvel(byte[], int))"},
        BadCall{"long where int",
                "add",
                {JavaValue(std::int64_t{1}), JavaValue(2)},
                "(known: add(int, int) add(float, float))"},
        BadCall{"null where bytes",
                "SetBitmapFromOrvel",
                {JavaValue(), JavaValue(1)},
                "no overload SetBitmapFromOrvel(null, int)"},
        BadCall{"implementation throws",
                "explode",
                {},
                "org.colorwood.test.FakeCanvas.explode threw: the canvas is gone"}));

TEST_F(AndroidJavaObjectTest, ResultOfAnotherTypeGivesTheDefault) {
    AndroidJavaObject canvas(kFake);
    core::LogCapture log;
    EXPECT_EQ(canvas.Call<int>("echo", "x"), 0);
    EXPECT_TRUE(
        log.Contains("org.colorwood.test.FakeCanvas.echo returned String, not the int asked for"));
    // The result is the long 6, which would fit an int; the type decides, not the value, so the
    // default comes back.
    EXPECT_EQ(canvas.Call<int>("nextHandle", std::int64_t{5}), 0);
    EXPECT_EQ(canvas.Call<std::string>("paintTheCat"), "");
    EXPECT_EQ(log.Count("AndroidJavaObject: "), 3u);
    // The result of a void call may be ignored; asking for nothing from a value is fine too.
    canvas.Call("echo", "x");
    EXPECT_EQ(log.Count("AndroidJavaObject: "), 3u);
}

TEST_F(AndroidJavaObjectTest, UnknownClassGivesAnInvalidObjectThatNeverCrashes) {
    core::LogCapture log;
    AndroidJavaObject missing("com.example.Missing");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_TRUE(log.Contains("AndroidJavaObject: no class \"com.example.Missing\" is registered"));
    missing.Call("touchDown", 1.0f, 2.0f);
    EXPECT_EQ(missing.Call<int>("addImageToGallery", "/tmp/x.png", JavaObjectPtr()), 0);
    EXPECT_EQ(missing.Call<std::string>("name"), "");
    EXPECT_EQ(missing.Native<FakeCanvas>(), nullptr);
    // Each of the three calls above logs its own line, even though the failed creation was already
    // logged.
    EXPECT_EQ(log.Count("cannot call com.example.Missing."), 3u);

    AndroidJavaClass missingClass("com.example.Missing");
    EXPECT_FALSE(missingClass.IsValid());
    EXPECT_EQ(missingClass.CallStatic<int>("f"), 0);
    EXPECT_EQ(missingClass.GetStatic<int>("g"), 0);
}

TEST_F(AndroidJavaObjectTest, StaticMethodsAndFields) {
    AndroidJavaClass fake(kFake);
    ASSERT_TRUE(fake.IsValid());
    EXPECT_EQ(fake.CallStatic<std::string>("describe", 3), "canvas 3");
    EXPECT_EQ(fake.GetStatic<int>("maxHeight"), 4096);
    core::LogCapture log;
    EXPECT_EQ(fake.GetStatic<int>("minHeight"), 0);
    EXPECT_TRUE(log.Contains(
        "AndroidJavaClass: org.colorwood.test.FakeCanvas: no static field \"minHeight\""));
    // setLineWidth is registered, but as an instance method, and a static call does not fall back
    // to it.
    EXPECT_EQ(fake.CallStatic<std::string>("setLineWidth", 1.0f), "");
    EXPECT_TRUE(log.Contains("static no method \"setLineWidth\""));
}

TEST_F(AndroidJavaObjectTest, PlayerHandsOutTheContextAndItsResolver) {
    // SetUp does not register this class; the registry provides it, and the activity, context and
    // resolver are reached through it.
    AndroidJavaClass player(JavaClassRegistry::kPlayerClass);
    JavaObjectPtr activity = player.GetStatic<JavaObjectPtr>("currentActivity");
    ASSERT_NE(activity, nullptr);
    ASSERT_TRUE(activity->IsValid());
    EXPECT_EQ(activity->className(), "android.app.Activity");
    JavaObjectPtr context = activity->Call<JavaObjectPtr>("getApplicationContext");
    JavaObjectPtr resolver = activity->Call<JavaObjectPtr>("getContentResolver");
    ASSERT_NE(context, nullptr);
    ASSERT_NE(resolver, nullptr);
    EXPECT_EQ(context->className(), "android.content.Context");
    EXPECT_EQ(resolver->className(), "android.content.ContentResolver");

    AndroidJavaObject canvas(kFake);
    EXPECT_EQ(canvas.Call<int>("addImageToGallery", "/tmp/My Art.png", resolver), 1);
    // nullptr is accepted where an object is expected, and the method runs with a null resolver;
    // hence 2 rather than the 0 of a failed call.
    EXPECT_EQ(canvas.Call<int>("addImageToGallery", "/tmp/My Art.png", nullptr), 2);
    EXPECT_EQ(canvas.Native<FakeCanvas>()->calls.size(), 2u);
}

TEST_F(AndroidJavaObjectTest, WrapChecksTheClassAndItsNativeType) {
    JavaObjectPtr wrapped = AndroidJavaObject::Wrap(kFake, std::make_shared<FakeCanvas>(5, "w"));
    ASSERT_TRUE(wrapped->IsValid());
    EXPECT_EQ(wrapped->Call<int>("add", 2, 2), 4);
    core::LogCapture log;
    // A refused wrap returns an invalid object instead of null, which is why IsValid can be called
    // on the result directly.
    EXPECT_FALSE(AndroidJavaObject::Wrap(kFake, std::make_shared<int>(3))->IsValid());
    EXPECT_FALSE(
        AndroidJavaObject::Wrap("com.example.Missing", std::make_shared<int>(3))->IsValid());
    EXPECT_EQ(log.Count("cannot wrap"), 2u);
}

TEST_F(AndroidJavaObjectTest, ReRegisteringReplacesTheClassForNewObjectsOnly) {
    AndroidJavaObject before(kFake);
    struct Other {
        int answer() { return 42; }
    };
    JavaClassRegistry::Register<Other>(kFake).Method("answer", &Other::answer);
    AndroidJavaObject after(kFake);
    EXPECT_EQ(after.Call<int>("answer"), 42);
    // An existing object keeps the class it was created with, even after the name is replaced or,
    // further down, removed, so add still works on it.
    EXPECT_EQ(before.Call<int>("add", 1, 1), 2);
    EXPECT_TRUE(JavaClassRegistry::Unregister(kFake));
    EXPECT_FALSE(JavaClassRegistry::Contains(kFake));
    // A second removal just reports false, so the TearDown that follows can run on a name already
    // gone.
    EXPECT_FALSE(JavaClassRegistry::Unregister(kFake));
    EXPECT_EQ(before.Call<int>("add", 1, 1), 2);
}

}  // namespace
}  // namespace engine::plugins
