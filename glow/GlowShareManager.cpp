/*
 * Takes the picture in the share panel to the photo gallery or to the share sheet. A save goes
 * from SaveToGallery through SaveImage, which encodes the texture, to the Save routine, which
 * writes the file and asks for the gallery addition until it gets a final answer. Each way out of
 * that path ends in Finish, which raises OnImageSaved; the manager hears its own event there and
 * shows the toast and message. Sharing takes a separate path and raises no event.
 */
#include "glow/GlowShareManager.h"

#include <algorithm>

#include "app_shell/sharing/ShareFiles.h"
#include "glow/NuroNative.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/io/File.h"
#include "platform/io/Paths.h"
#include "platform/plugins/Permission.h"
#include "platform/plugins/PhotoGallery.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"

namespace colorwood::glow {

using engine::core::Log;
using engine::core::Ref;
using engine::plugins::Permission;

GlowShareManager::SavedEvent GlowShareManager::OnImageSaved;
Ref<GlowShareManager> GlowShareManager::instance;

namespace {

constexpr const char* kWho = "Glow painting";
// The gallery album of glow paintings, as the glow canvas adds them.
constexpr const char* kAlbum = "My Art";

// The part after the last slash: "a/b/pic.png" gives "pic.png", and a path without a slash comes
// back whole.
std::string NameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int GlowShareManager::SavedEvent::Subscribe(Handler handler) {
    // Ids count up from 1, so the 0 that m_subscription holds before Awake and after OnDestroy
    // matches no handler.
    const int id = m_next++;
    m_handlers.emplace_back(id, std::move(handler));
    return id;
}

void GlowShareManager::SavedEvent::Unsubscribe(int id) {
    std::erase_if(m_handlers, [id](const auto& entry) { return entry.first == id; });
}

void GlowShareManager::SavedEvent::Raise(const std::string& result) {
    // A copy, so a handler may subscribe or unsubscribe while the event runs.
    const std::vector<std::pair<int, Handler>> handlers = m_handlers;
    for (const auto& [id, handler] : handlers) {
        // Looks in the live list, not the copy: a handler removed by an earlier one during this
        // raise is skipped, and one added during it first runs at the next raise.
        const bool stillThere =
            std::any_of(m_handlers.begin(), m_handlers.end(),
                        [id = id](const auto& entry) { return entry.first == id; });
        if (stillThere && handler) handler(result);
    }
}

void GlowShareManager::Awake() {
    instance = Ref<GlowShareManager>(this);
    // Subscribed once for the manager's life and removed with it, so one save gives one toast
    // and no save reaches a manager that is gone.
    const Ref<GlowShareManager> self(this);
    m_subscription = OnImageSaved.Subscribe([self](const std::string& result) {
        if (self) self->OnSaved(result);
    });
}

void GlowShareManager::OnDestroy() {
    OnImageSaved.Unsubscribe(m_subscription);
    m_subscription = 0;
    if (instance.Get() == this) instance = {};
}

std::shared_ptr<engine::render::Texture2D> GlowShareManager::Picture() const {
    // A missing image gives nullptr, which saving and sharing both report as a failure.
    return SharedTexture ? SharedTexture->texture() : nullptr;
}

void GlowShareManager::SaveToGallery() {
    if (!Permission::HasUserAuthorizedPermission(Permission::kExternalStorageWrite)) {
        Permission::RequestUserPermission(Permission::kExternalStorageWrite);
        Log::Info(
            "Glow painting: asked for the permission to save pictures; save again once it is "
            "given");
        return;
    }
    SaveImage(Picture(), ShareNames::GlowGalleryName(clock()), "png");
}

void GlowShareManager::SaveImage(const std::shared_ptr<engine::render::Texture2D>& texture,
                                 const std::string& fileName, const std::string& fileType) {
    const ShareFiles::ImageType type = ShareFiles::TypeOf(fileType);
    std::string error = "there is no picture";
    std::optional<std::vector<std::uint8_t>> bytes;
    if (texture) bytes = ShareFiles::Encode(*texture, type, error);
    if (!bytes) {
        Log::Error(std::string(kWho) + ": the picture was not saved: " + error);
        // Save, which normally resets the count, does not start here, so lastTries would still
        // show the previous save's number.
        m_tries = 0;
        Finish("FAILED");
        return;
    }
    const std::string path =
        engine::io::Paths::PersistentData() + "/" + fileName + ShareFiles::Extension(type);
    // The bytes are moved into the routine, which takes its parameters by value and so still owns
    // them after it has been suspended.
    StartCoroutine(Save(std::move(*bytes), path));
}

// Asks until the answer is something other than NOTSAVED. If it stays NOTSAVED, 30 passes ask and
// wait 0.5 s each, and the 31st sets TIMEOUT without asking and waits once more, so the result
// comes after about 15.5 s.
engine::core::Routine GlowShareManager::Save(std::vector<std::uint8_t> bytes, std::string path) {
    SaveStatus status = SaveStatus::NOTSAVED;
    int tries = 0;
    m_tries = 0;
    // The file is always written first: the gallery addition reads it, and on a desktop
    // without a glow canvas it is what goes into the gallery.
    std::string error;
    if (!engine::io::File::WriteAllBytes(path, bytes, &error)) {
        Log::Error(std::string(kWho) + ": the picture was not written: " + error);
        Finish("FAILED");
        co_return;
    }
    while (status == SaveStatus::NOTSAVED) {
        ++tries;
        if (tries > kMaxTries) {
            status = SaveStatus::TIMEOUT;
        } else {
            // Counts real requests, so it stops at 30 while tries goes on to 31.
            ++m_tries;
            int answer = 0;
            if (nuro && nuro->Exists()) {
                answer = nuro->SaveImage(path);
            } else {
                bool saved = false;
                engine::plugins::PhotoGallery::SaveImageFileToGallery(
                    path, kAlbum, NameOf(path),
                    [&saved](bool ok, const std::string&) { saved = ok; });
                // This branch yields SAVED or DENIED but not NOTSAVED, so without a glow canvas
                // the loop ends after one pass.
                answer = saved ? static_cast<int>(SaveStatus::SAVED)
                               : static_cast<int>(SaveStatus::DENIED);
            }
            // Checked before the cast, so that status holds one of the named values: an answer of
            // 7 or -1 becomes DENIED, which also ends the loop.
            if (answer < 0 || answer > static_cast<int>(SaveStatus::TIMEOUT)) {
                Log::Error(std::string(kWho) + ": the gallery answered " + std::to_string(answer) +
                           ", taken as a refusal");
                answer = static_cast<int>(SaveStatus::DENIED);
            }
            status = static_cast<SaveStatus>(answer);
        }
        co_await engine::core::WaitForSecondsRealtime{kTrySeconds};
    }
    switch (status) {
        case SaveStatus::DENIED:
            Finish("DENIED");
            break;
        case SaveStatus::TIMEOUT:
            Finish("TIMEOUT");
            break;
        default:
            // Success is reported as the file's path; OnSaved takes whatever is not one of the
            // three failure words as saved.
            Finish(path);
            break;
    }
}

void GlowShareManager::Finish(const std::string& result) {
    // Stored before the event is raised, so a handler that asks lastResult sees this save and not
    // the one before.
    m_lastResult = result;
    Log::Info(std::string(kWho) + ": gallery save ended with " + result);
    OnImageSaved.Raise(result);
}

void GlowShareManager::OnSaved(const std::string& result) {
    const bool saved = result != "DENIED" && result != "TIMEOUT" && result != "FAILED";
    const char* toast = saved ? kToast : kFailedToast;
    if (nuro) nuro->CallToast(toast);
    Say(saved ? "Saved in My Art" : "Not saved, please try again");
}

void GlowShareManager::ShareYourArt() {
    // Stopped before the new file is written, because that write clears earlier share files and
    // the old routine may still be working with one.
    if (m_share.IsRunning()) StopCoroutine(m_share);
    const std::optional<std::string> path =
        ShareFiles::WriteShareFile(Picture().get(), engine::io::Paths::PersistentData(),
                                   ShareNames::GlowShareFile(clock()), kWho);
    if (!path) {
        Say("Could not share, please try again");
        return;
    }
    m_share = StartCoroutine(ShareFiles::OpenShareSheet(*path, kWho));
}

void GlowShareManager::Say(const std::string& text) {
    if (Message) Message->SetText(text);
    if (!MessageBox) return;
    MessageBox->SetActive(true);
    const Ref<engine::core::GameObject> box = MessageBox;
    // Restarts the 2.5 s for the newest text. With messages at 0 s and 2 s the box stays until 4.5
    // s; without the cancel the first timer would close it at 2.5 s.
    CancelInvoke("HideMessage");
    Invoke("HideMessage", 2.5f, [box] {
        if (box) box->SetActive(false);
    });
}

}  // namespace colorwood::glow
