/*
 * Finds an icon by trying one source after another and hands it to the caller's show function.
 * GetPromoImage awaits ReadCachedIcon, then tries the app's resources, then the content host; the
 * first source that yields a texture ends the routine. A download is also written to the cache, so
 * a later call can stop at the first step. FadeIn is separate: callers use it inside their show
 * function to put the texture on screen.
 */
#include "cross_promo/PromoImage.h"

#include "app_shell/kit/PictureTexture.h"
#include "cross_promo/ContentHost.h"
#include "cross_promo/CrossPromoData.h"
#include "cross_promo/TracingUtilities.h"
#include "platform/core/Log.h"
#include "platform/io/PngCodec.h"
#include "platform/io/Resources.h"
#include "platform/io/web/WebRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/RawImage.h"

namespace colorwood {

using engine::core::Log;
using engine::core::Routine;
using engine::io::WebLimits;
using engine::io::WebRequest;
using engine::io::WebResult;
using engine::render::Texture2D;

// The caller's *icon is written after a suspension, so it must outlive the routine. It is cleared
// first, which makes every early exit read as "no icon".
Routine PromoImage::ReadCachedIcon(std::string fileName, std::shared_ptr<Texture2D>* icon) {
    *icon = nullptr;
    if (!TracingUtilities::Exist(fileName)) co_return;
    auto request =
        WebRequest::GetTexture("file://" + TracingUtilities::CachedPath(fileName),
                               WebLimits{.maxBodyBytes = TracingUtilities::kMaxIconBytes,
                                         .maxImageSide = TracingUtilities::kMaxIconSide});
    co_await request;
    if (request->Result() == WebResult::Success && request->Texture()) {
        *icon = TextureFromImage(*request->Texture(), fileName);
        if (*icon) co_return;
    }
    // Reached with a texture only when the file decoded but no usable texture came of it. That
    // case and a decoding error delete the file, so a fresh copy can take its place; other
    // failures leave it alone.
    if (request->Result() == WebResult::DataProcessingError || request->Texture()) {
        Log::Error("Icon cache: " + fileName + " cannot be used (" + request->Error() +
                   "); removed");
        TracingUtilities::DeleteImage(fileName);
    }
}

// The arguments are taken by value because the routine goes on after the caller's own strings may
// be gone.
Routine PromoImage::GetPromoImage(std::string fileName, std::string package, Show show) {
    std::shared_ptr<Texture2D> icon;
    // Named, not a temporary of the co_await: the compiler mishandles those across a suspension.
    Routine read = ReadCachedIcon(fileName, &icon);
    co_await read;
    if (icon) {
        show(std::move(icon), Outcome::Icon);
        co_return;
    }
    // A resource is used only when file name and package both match the built-in table. If it does
    // not load, the download is still tried.
    const std::string builtIn = CrossPromoData::BuiltInIcon(fileName, package);
    if (!builtIn.empty()) {
        if (auto texture = engine::io::Resources::LoadTexture(builtIn)) {
            show(std::move(texture), Outcome::Icon);
            co_return;
        }
    }
    // Without a usable host there is no URL, and the routine goes straight to the plain picture
    // with no request.
    if (auto url = ContentHost::FileUrl(fileName)) {
        Log::Info("Download Cross Promo");
        auto request =
            WebRequest::GetTexture(*url, WebLimits{.timeoutSeconds = kDownloadSeconds,
                                                   .maxBodyBytes = TracingUtilities::kMaxIconBytes,
                                                   .maxImageSide = TracingUtilities::kMaxIconSide});
        co_await request;
        if (request->Result() == WebResult::Success && request->Texture()) {
            const engine::io::Image& picture = *request->Texture();
            // The cache gets the decoded picture encoded again as PNG, not the bytes received. If
            // encoding fails the icon is still shown, and just the cached copy is lacking.
            if (auto png = engine::io::PngCodec::Encode(picture))
                TracingUtilities::CreateCasheFile(fileName, *png);
            if (auto texture = TextureFromImage(picture, fileName)) {
                show(std::move(texture), Outcome::Icon);
                co_return;
            }
        }
        // The request logged its failure.
    }
    show(PlainPicture(), Outcome::Plain);
}

std::shared_ptr<Texture2D> PromoImage::PlainPicture() {
    if (auto texture = engine::io::Resources::LoadTexture(CrossPromoData::kPlainIcon))
        return texture;
    return Texture2D::WhiteTexture();
}

void PromoImage::FadeIn(const engine::core::Ref<engine::ui::RawImage>& image,
                        std::shared_ptr<engine::render::Texture2D> icon, float seconds) {
    if (!image) return;
    // Alpha goes to zero before the texture is set, so the new picture does not start out opaque.
    image->SetColor({1, 1, 1, 0});
    image->SetTexture(std::move(icon));
    // image is a reference to the caller's Ref, so the tween functions need a copy of their own.
    const engine::core::Ref<engine::ui::RawImage> target = image;
    engine::tween::TweenManager::Main()
        .To([target] { return target ? target->color().a : 1.0f; },
            [target](float a) {
                if (!target) return;
                engine::core::Color c = target->color();
                c.a = a;
                target->SetColor(c);
            },
            1.0f, seconds)
        .SetTarget(target.Get())
        .SetGuard(target);
}

}  // namespace colorwood
