#pragma once

// The names of the app's scenes, as the scene table registers them and the scene switch loads
// them. The build order is the table's (app_shell/AppScenes.cpp): the launch scene is index 0.
namespace colorwood::SceneNames {

inline constexpr const char* Launch = "Splash";
inline constexpr const char* Home = "Game";
inline constexpr const char* Coloring = "Coloring";
inline constexpr const char* ByNumberGallery = "HomeColoringNumber";
inline constexpr const char* ByNumberBoard = "MiniColoringNumber";
inline constexpr const char* Glow = "GlowGame";
inline constexpr const char* Shadow = "Game 2";
inline constexpr const char* Jumping = "Zadid Ororid";
inline constexpr const char* ConnectFruit = "ConnectFruit";
inline constexpr const char* Fireworks = "FireWorks";
// The toolkit's showcase, for development; nothing in the app leads there.
inline constexpr const char* Showcase = "Showcase";

}  // namespace colorwood::SceneNames
