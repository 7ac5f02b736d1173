#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics2d/Physics.h"

namespace engine::audio {
class AudioClip;
}
namespace engine::render {
class Camera;
class Mesh;
class MeshRenderer;
}  // namespace engine::render
namespace engine::ui {
class EventSystem;
class RectTransform;
}  // namespace engine::ui

namespace colorwood {

class Line2;

// The controller of the fireworks drawing "FireWorks": a night sky the child draws on with a
// finger. Each press starts a line of a bright color of its own; on release the line burns
// from its start with a spark at its head and bursts into fireworks of its color at its end.
// The drawing surface is a quad over the screen that pointer rays hit, reporting the texture
// coordinate; the finger's path is walked pixel by pixel and thinned into the line's points.
//
// At most maxLines lines live (a new one ends the oldest) and maxBursts bursts (more are
// skipped), so a scribbling child cannot make the frames slow.
class LineDraw : public engine::core::Component {
public:
    // Makes an object of a template under parent (null: a root) at a world position.
    using Template = std::function<engine::core::GameObject*(engine::core::GameObject* parent,
                                                             engine::core::Vector3 at)>;

    static engine::core::Ref<LineDraw> instance;

    Template sparkTemplate;
    Template lineTemplate;
    std::vector<Template> Fire;
    std::vector<Template> RandomFire;
    engine::core::Ref<Line2> activeLine;
    float time = 0.03f;
    engine::core::Ref<engine::ui::RectTransform> referenceArea;
    float canvasScaleFactor = 1.0f;
    float resolutionScaler = 1.0f;
    engine::core::Ref<engine::render::Camera> cam;
    engine::core::Ref<engine::render::MeshRenderer> myRenderer;
    engine::core::Vector2 canvasSizeAdjust{0.0f, 0.0f};
    float scaleAdjust = 1.0f;
    engine::core::Vector2 size;
    engine::core::Vector2 pixelUV;
    engine::core::Vector2 pixelUVOld;
    engine::physics2d::RaycastHit hit;
    std::uint32_t paintLayerMask = 1u;
    bool wentOutside = false;
    int brushSizeDiv4 = 2;
    engine::core::Color paintColor = engine::core::Color::White();
    bool textureNeedsUpdate = false;
    engine::core::Ref<engine::ui::EventSystem> eventSystem;
    engine::core::Ref<engine::ui::RectTransform> SafeArea;

    int maxLines = 12;
    int maxBursts = 10;
    static constexpr float kBurstSeconds = 3.0f;
    static constexpr float kAmbientSeconds = 5.0f;

    void InitializeEverything();
    void ResizeArea();
    void CreateFullScreenQuad();
    void MousePaint();
    // Walks the pixels from start to end, offering every brushSizeDiv4 + 1-th to the line.
    void DrawLine(int x0, int y0, int x1, int y1);
    void DrawLine(engine::core::Vector2 start, engine::core::Vector2 end);
    engine::core::Vector3 PixelToWorld(int x, int y) const;
    void Go();
    void BackScene();
    // One burst of the Fire templates at a world point, in color or white; gone after 3 s.
    void Burst(engine::core::Vector3 at, engine::core::Color color);

    int LiveLines();
    int LiveBursts();
    int skippedBursts() const { return m_skippedBursts; }
    const std::shared_ptr<engine::render::Mesh>& surfaceMesh() const { return m_mesh; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool CastPointer(engine::physics2d::RaycastHit& result) const;

    std::shared_ptr<engine::render::Mesh> m_mesh;
    std::vector<engine::core::Ref<Line2>> m_lines;
    std::vector<engine::core::Ref<engine::core::GameObject>> m_bursts;
    std::shared_ptr<const engine::audio::AudioClip> m_burstClip;
    std::shared_ptr<const engine::audio::AudioClip> m_fuseClip;
    int m_skippedBursts = 0;
};

}  // namespace colorwood
