#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "coins/IScoreDisplay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace engine::render {
class Texture2D;
}
namespace engine::ui {
class RawImage;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace colorwood::glow {

class GlowSelectImage;
class Painter;

// The glow scene's controller ("GlowGame"): the title, the album pages of picture tiles and the
// painter share the scene. `instance` is set while the scene is up and empty once it is gone.
class GlowGameManager : public engine::core::Component, public IScoreDisplay {
public:
    static engine::core::Ref<GlowGameManager> instance;

    int ImageIdSelected = 0;
    int AlbumIdSelected = 0;
    engine::core::Ref<GlowSelectImage> SelectedImage;
    engine::core::Ref<engine::core::GameObject> PagesParent;
    engine::core::Ref<engine::core::GameObject> TitlePanel;
    engine::core::Ref<engine::core::GameObject> PagesPanel;
    engine::core::Ref<engine::core::GameObject> PaintPanel;
    engine::core::Ref<engine::core::GameObject> PsEffect;
    // The share panel over the painter and its picture.
    engine::core::Ref<engine::core::GameObject> SharePanel;
    engine::core::Ref<engine::ui::RawImage> ShareImage;
    engine::core::Ref<engine::ui::Text> Score;
    std::vector<engine::core::Ref<engine::ui::RectTransform>> mSafeArea;
    std::vector<std::string> UnlockedList;
    // Builds a page of album `album` under PagesParent, and a tile in a page. The scene sets
    // them.
    std::function<engine::core::GameObject*(engine::core::GameObject* parent, int album)>
        ContentTemplate;
    std::function<GlowSelectImage*(engine::core::GameObject* page, int album, int image)>
        ImageTemplate;
    // The page width in canvas units, for sliding between albums.
    float PageWidth = 1080.0f;
    // Whether the picture tiles are all built.
    bool ImagesLoaded() const { return m_loaded; }

    void InitialImage();
    engine::core::Routine LoadImages();
    void LoadAlbum(int f);
    void Play();
    void ShowPaintPanel();
    void BackToPages();
    void BackToMain();
    // Shows texture in the share panel and opens it over the painter; CloseSharePanel closes
    // it and lets the picture go.
    void ShowSharePanel(std::shared_ptr<engine::render::Texture2D> texture);
    void CloseSharePanel();
    void UpdateScore(int num) override;
    // The coin control: the coin panel, behind the parental gate.
    void OpenCoinsPanel();
    // Opens this app's store page.
    void RateUS();
    void ResizeArea();
    // The press animation: shakes obj, then runs callback 0.2 s after; ignored while another
    // one runs.
    void Spaw_Effect(engine::core::GameObject* obj, std::function<void()> callback);
    // After a sale: frees the coin-locked picture `image` in every album.
    void UnlockEverywhere(int image);
    bool IsAnimating() const { return static_cast<bool>(m_obj); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void StopLoading();
    // The promotion tiles of the other apps in the feed, between the pictures of a page.
    void AddPromotionTiles(engine::core::GameObject* page, int album);

    engine::core::Ref<engine::core::GameObject> m_obj;
    std::vector<engine::core::Ref<engine::core::GameObject>> m_pages;
    bool m_loaded = false;
};

}  // namespace colorwood::glow
