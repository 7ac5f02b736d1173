#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app_shell/sharing/ShareNames.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class Text;
}

namespace colorwood {

// Saves the finished picture of the coloring book into the photo gallery's album "My Art" and
// hands it to the share sheet. One per "Coloring" scene, on its canvas; the finish button
// (`DrawManager::Valide`) sets `SharedTexture` and the finish panel's buttons call
// SaveToGallery and ShareYourArt. Reached through the weak `instance`, empty once the scene is
// gone. Main thread only.
class ShareManager : public engine::core::Component {
public:
    // The gallery album of the coloring book.
    static constexpr const char* kAlbum = "My Art";
    // How long the finish panel's message stays, in seconds.
    static constexpr float kMessageSeconds = 2.5f;

    static engine::core::Ref<ShareManager> instance;

    // The picture to save or share; empty until the finish button renders one.
    std::shared_ptr<engine::render::Texture2D> SharedTexture;
    // The finish panel's short message ("Saved in My Art", or why not) and the box holding
    // it, shown for kMessageSeconds; either may be empty.
    engine::core::Ref<engine::core::GameObject> MessageBox;
    engine::core::Ref<engine::ui::Text> Message;
    // The local time of a press; tests set a fixed moment.
    std::function<ShareNames::LocalTime()> clock = ShareNames::LocalTime::Now;

    // Saves SharedTexture into the album "My Art" as "My Art " + hhmmssddMMyy; a second save
    // in the same second gets the gallery's next free name. A picture the gallery cannot
    // encode is copied plainly and saved once more. Success plays PhotoSaved (unless muted)
    // and says so on the panel; a failure says so, without the sound.
    void SaveToGallery();
    // Writes SharedTexture as hhmmssddMMyy + "_My Shared Art.png" into the persistent data
    // folder (earlier share files go first) and shows the share sheet once it is there. A
    // picture that cannot be written is not shared, and the panel says so. withSound is not
    // used.
    void ShareYourArt(bool withSound);

    // The gallery file the last successful save wrote, or empty.
    const std::string& lastSavedPath() const { return m_lastSaved; }

    // A copy of texture drawn through a render target of its size and read back, so that the
    // copy's pixels can always be read; nullptr for no or an empty texture.
    static std::shared_ptr<engine::render::Texture2D> PlainCopy(
        const std::shared_ptr<engine::render::Texture2D>& texture);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Say(const std::string& text);
    // One gallery save of picture under name; false when the gallery could not encode it.
    bool TrySave(const std::shared_ptr<engine::render::Texture2D>& picture, const std::string& name,
                 std::string& error);

    std::string m_lastSaved;
    engine::core::RoutineHandle m_share;
};

}  // namespace colorwood
