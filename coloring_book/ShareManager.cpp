/*
 * Saves the picture to the photo gallery or passes it to the share sheet, and reports through a
 * message box that hides itself. SaveToGallery tries SharedTexture as it is, then a redrawn copy;
 * ShareYourArt writes a file and leaves the sheet to a coroutine kept in m_share.
 */
#include "coloring_book/ShareManager.h"

#include "app_shell/sharing/ShareFiles.h"
#include "app_shell/sound/SoundManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/Paths.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Text.h"

namespace colorwood {

using engine::core::Log;
using engine::core::Ref;
using engine::render::Texture2D;

Ref<ShareManager> ShareManager::instance;

void ShareManager::Awake() { instance = Ref<ShareManager>(this); }

void ShareManager::OnDestroy() {
    // Another manager may have taken the slot since, and its entry must not be cleared.
    if (instance.Get() == this) instance = {};
}

std::shared_ptr<Texture2D> ShareManager::PlainCopy(const std::shared_ptr<Texture2D>& texture) {
    if (!texture || texture->IsEmpty()) return nullptr;
    // The copy's pixels are read from the render target after the blit, not from the source
    // texture's own pixels.
    engine::render::RenderTexture target(texture->width(), texture->height());
    engine::render::Graphics::Blit(texture, target);
    auto copy = std::make_shared<Texture2D>(texture->width(), texture->height());
    copy->SetPixels32(target.ColorBuffer().Pixels());
    copy->Apply();
    return copy;
}

// True means the gallery accepted the request, not that the photo is stored: that outcome comes
// through the callback. Only a GalleryError gives false, with its text in error.
bool ShareManager::TrySave(const std::shared_ptr<Texture2D>& picture, const std::string& name,
                           std::string& error) {
    const Ref<ShareManager> self(this);
    try {
        engine::plugins::PhotoGallery::SaveImageToGallery(
            picture, kAlbum, name, [self](bool success, const std::string& path) {
                if (!self) return;
                if (success) {
                    self->m_lastSaved = path;
                    SoundManager::Play(Sound::PhotoSaved);
                    self->Say("Saved in My Art");
                } else {
                    self->Say("Not saved, please try again");
                }
            });
        return true;
    } catch (const engine::plugins::GalleryError& failure) {
        error = failure.what();
        return false;
    }
}

void ShareManager::SaveToGallery() {
    // Made once, so both attempts use the same name.
    const std::string name = ShareNames::GalleryName(clock());
    std::string error;
    if (TrySave(SharedTexture, name, error)) return;
    Log::Info("Coloring: the gallery could not take the picture (" + error +
              "), saving a plain copy");
    // The copy replaces SharedTexture, so later saves and shares use it too.
    SharedTexture = PlainCopy(SharedTexture);
    if (TrySave(SharedTexture, name, error)) return;
    Log::Error("Coloring: the picture was not saved: " + error);
    Say("Not saved, please try again");
}

void ShareManager::ShareYourArt(bool /*withSound*/) {
    // A share still waiting for its file gives way to this one, whose cleanup removes that file.
    if (m_share.IsRunning()) StopCoroutine(m_share);
    const std::string folder = engine::io::Paths::PersistentData();
    const std::optional<std::string> path = ShareFiles::WriteShareFile(
        SharedTexture.get(), folder, ShareNames::ShareFile(clock()), "Coloring");
    if (!path) {
        Say("Could not share, please try again");
        return;
    }
    m_share = StartCoroutine(ShareFiles::OpenShareSheet(*path, "Coloring"));
}

void ShareManager::Say(const std::string& text) {
    if (Message) Message->SetText(text);
    if (!MessageBox) return;
    MessageBox->SetActive(true);
    const Ref<engine::core::GameObject> box = MessageBox;
    // Without the cancel, the timer of an earlier message would hide this one before its time is
    // up.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", kMessageSeconds, [box] {
        if (box) box->SetActive(false);
    });
}

}  // namespace colorwood
