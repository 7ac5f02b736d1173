/*
 * Clears the image and requests the picture's texture; the callback shows it, or does nothing if
 * the component, its image or the texture is missing by then.
 */
#include "home/CatalogPicture.h"

#include "platform/io/web/WebRequest.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/RawImage.h"

namespace colorwood {

void CatalogPicture::Show(const ImageManager::Texture& picture) {
    if (image) image->SetColor({1, 1, 1, 0});
    const engine::core::Ref<CatalogPicture> self(this);
    m_request = picture.GetAsync([self](std::shared_ptr<engine::render::Texture2D> texture) {
        if (!self || !self->image || !texture) return;
        self->image->SetTexture(std::move(texture));
        self->image->SetColor({1, 1, 1, 1});
    });
}

}  // namespace colorwood
