#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app_shell/sharing/ShareNames.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class Text;
}  // namespace engine::ui

namespace colorwood::glow {

class NuroNative;

// Saves the glow painting shown in the share panel to the photo gallery and shares it. One per
// glow scene, on its controller; the share panel's save and share buttons call SaveToGallery
// and ShareYourArt. The save writes the picture into the persistent data folder, then asks the
// glow canvas to add that file to the gallery (album "My Art"), trying again every 0.5 s of
// real time while it answers NOTSAVED, at most kMaxTries times; the outcome is raised through
// the static OnImageSaved and answered with a toast. Main thread only.
class GlowShareManager : public engine::core::Component {
public:
    // The glow canvas's answers to a gallery addition; TIMEOUT when the tries run out.
    enum class SaveStatus { NOTSAVED = 0, SAVED = 1, DENIED = 2, TIMEOUT = 3 };

    // A static event with one text argument: the saved file's path, "DENIED", "TIMEOUT", or
    // "FAILED" when the picture could not even be written. Handlers run in the order they were
    // added; one may remove itself (or another) while it runs.
    class SavedEvent {
    public:
        using Handler = std::function<void(const std::string& result)>;
        // Returns the id to remove the handler with.
        int Subscribe(Handler handler);
        void Unsubscribe(int id);
        void Raise(const std::string& result);
        std::size_t Count() const { return m_handlers.size(); }

    private:
        std::vector<std::pair<int, Handler>> m_handlers;
        int m_next = 1;
    };

    static constexpr int kMaxTries = 30;
    static constexpr double kTrySeconds = 0.5;
    static constexpr const char* kToast = "Image Saved ";
    static constexpr const char* kFailedToast = "Image Not Saved ";

    static SavedEvent OnImageSaved;
    static engine::core::Ref<GlowShareManager> instance;

    // The share panel's image, whose texture is saved or shared.
    engine::core::Ref<engine::ui::RawImage> SharedTexture;
    // The glow canvas, for the gallery addition and the toast.
    engine::core::Ref<NuroNative> nuro;
    // The share panel's message, showing what the toast says; may be empty.
    engine::core::Ref<engine::core::GameObject> MessageBox;
    engine::core::Ref<engine::ui::Text> Message;
    // The local time of a press; tests set a fixed moment.
    std::function<ShareNames::LocalTime()> clock = ShareNames::LocalTime::Now;

    // Without the storage permission: asks for it and stops (the child presses save again).
    // Otherwise saves the image's texture as "My Art " + hh-mm-ss_dd-MM-yy + ".png".
    void SaveToGallery();
    // Writes the image's texture as dd-MM-yyyy_HH-mm-ss + "_My Shared Art.png" into the
    // persistent data folder (earlier share files go first) and shows the share sheet once it
    // is there; a picture that cannot be written is not shared.
    void ShareYourArt();
    // Encodes texture (fileType "png": PNG with ".png", anything else JPEG with ".jpg") and
    // starts the save routine for the persistent data folder + "/" + fileName + extension. A
    // texture that cannot be encoded ends the save at once with "FAILED".
    void SaveImage(const std::shared_ptr<engine::render::Texture2D>& texture,
                   const std::string& fileName, const std::string& fileType);

    // The last result raised for a save of this manager, or empty.
    const std::string& lastResult() const { return m_lastResult; }
    // How many gallery additions the last save asked the canvas for.
    int lastTries() const { return m_tries; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::core::Routine Save(std::vector<std::uint8_t> bytes, std::string path);
    void Finish(const std::string& result);
    void OnSaved(const std::string& result);
    void Say(const std::string& text);
    std::shared_ptr<engine::render::Texture2D> Picture() const;

    int m_subscription = 0;
    int m_tries = 0;
    std::string m_lastResult;
    engine::core::RoutineHandle m_share;
};

}  // namespace colorwood::glow
