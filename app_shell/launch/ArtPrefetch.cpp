#include "app_shell/launch/ArtPrefetch.h"

#include <algorithm>

#include "platform/core/AppLifetime.h"
#include "platform/core/GameObject.h"
#include "platform/io/Resources.h"
#include "platform/render/Texture2D.h"

namespace colorwood {

engine::core::Ref<ArtPrefetch> ArtPrefetch::instance;

namespace {

// The launch screen's pictures (ArtPrefetch::kLaunchArt of them), then the overlay's panels,
// which come right after it and are the largest pieces.
constexpr const char* kFirst[] = {"UI/Logo",  "UI/ProgressFrame", "UI/ProgressFill", "UI/IconStar",
                                  "UI/Panel", "UI/PanelBar",      "UI/ButtonWide"};

}  // namespace

std::vector<std::string> ArtPrefetch::AppArt() {
    std::vector<std::string> paths(std::begin(kFirst), std::end(kFirst));
    for (const char* folder : {"UI", "MoreGames"}) {
        for (const std::string& name : engine::io::Resources::List(folder, ".png")) {
            std::string path = std::string(folder) + "/" + name;
            if (std::find(paths.begin(), paths.end(), path) == paths.end())
                paths.push_back(std::move(path));
        }
    }
    return paths;
}

void ArtPrefetch::Awake() { engine::core::ClaimAppLifetimeInstance(this, instance); }

void ArtPrefetch::Load(std::vector<std::string> paths) {
    if (!m_threads.empty() || !m_paths.empty()) return;
    m_paths = std::move(paths);
    m_triedFlags.assign(m_paths.size(), false);
    const int threads = std::min<int>(kThreads, static_cast<int>(m_paths.size()));
    for (int i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

void ArtPrefetch::Work() {
    while (!m_stopping.load(std::memory_order_relaxed)) {
        const std::size_t i = m_next.fetch_add(1);
        if (i >= m_paths.size()) return;
        LoadOne(i);
    }
}

void ArtPrefetch::LoadOne(std::size_t i) {
    // The loader is safe on any thread and keeps what it decodes findable while it is held.
    auto texture = engine::io::Resources::LoadTexture(m_paths[i]);
    std::lock_guard lock(m_mutex);
    if (texture) m_kept.push_back(std::move(texture));
    ++m_tried;
    m_triedFlags[i] = true;
    m_changed.notify_all();
}

void ArtPrefetch::LoadFirstNow(std::size_t count) {
    count = std::min(count, m_paths.size());
    // Claims only indices below count: one past them belongs to the workers.
    std::size_t i = m_next.load();
    while (i < count) {
        if (m_next.compare_exchange_weak(i, i + 1)) {
            LoadOne(i);
            i = m_next.load();
        }
    }
    // The ones a worker took are being decoded now: wait for them.
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return std::all_of(m_triedFlags.begin(), m_triedFlags.begin() + static_cast<long>(count),
                           [](bool tried) { return tried; });
    });
}

bool ArtPrefetch::IsDone() const {
    std::lock_guard lock(m_mutex);
    return m_tried >= m_paths.size();
}

std::size_t ArtPrefetch::KeptCount() const {
    std::lock_guard lock(m_mutex);
    return m_kept.size();
}

void ArtPrefetch::Stop() {
    m_stopping = true;
    for (std::thread& thread : m_threads) {
        if (thread.joinable()) thread.join();
    }
    m_threads.clear();
}

void ArtPrefetch::OnDestroy() {
    Stop();
    {
        std::lock_guard lock(m_mutex);
        m_kept.clear();
    }
    if (instance.Get() == this) instance = nullptr;
}

ArtPrefetch::~ArtPrefetch() { Stop(); }

}  // namespace colorwood
