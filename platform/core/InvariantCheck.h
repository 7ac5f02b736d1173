#pragma once

#include <string_view>

namespace engine::core {

// True in builds configured with COLORWOOD_HEAVY_CHECKS (the sanitizer configuration of the
// tests): the engine then verifies its own bookkeeping as it runs, the scene graph after every
// frame and each span the rasterizer fills, at a cost no release build pays.
#ifdef COLORWOOD_HEAVY_CHECKS
inline constexpr bool kHeavyChecks = true;
#else
inline constexpr bool kHeavyChecks = false;
#endif

// Logs "invariant broken: WHAT" as an error, writes it to standard error as well (the log's
// echo may be off) and aborts: a broken invariant means memory or state the engine can no
// longer trust, so carrying on would only move the fault somewhere harder to find.
[[noreturn]] void InvariantBroken(std::string_view what);

}  // namespace engine::core
