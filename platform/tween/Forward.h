#pragma once

// Forward declarations of the tweening library's types, for headers that only pass them on.
namespace engine::tween {

enum class Ease;
enum class LoopType;
enum class TweenTime;
class Tween;
class SequenceTween;
class ShakeTween;
class JumpTween;
class TweenHandle;
class SequenceHandle;
class TweenManager;

}  // namespace engine::tween
