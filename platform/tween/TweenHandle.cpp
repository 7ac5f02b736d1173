/*
 * Passes a sequence handle's building calls on to the sequence it weakly refers to. Each call
 * locks the sequence first; the three that take a tween then lock that child too, and the sequence
 * is touched only while the locked pointers are held. The handle comes back either way, so a chain
 * carries on after the sequence is gone.
 */
#include "platform/tween/TweenHandle.h"

#include "platform/core/Log.h"
#include "platform/tween/SequenceTween.h"

namespace engine::tween {

SequenceHandle::SequenceHandle(const std::shared_ptr<SequenceTween>& sequence)
    : TweenControls(std::weak_ptr<Tween>(std::static_pointer_cast<Tween>(sequence))) {}

std::shared_ptr<SequenceTween> SequenceHandle::Sequence() const {
    // The unchecked downcast holds because the constructor that fills this handle accepts only a
    // SequenceTween. An expired or empty handle yields nullptr.
    return std::static_pointer_cast<SequenceTween>(m_tween.lock());
}

namespace {

std::shared_ptr<Tween> Child(const TweenHandle& tween) {
    auto child = tween.Get();
    // Callers lock their sequence first, so a vanished sequence stays quiet and only a vanished
    // child is logged.
    if (!child) core::Log::Error("Tween: a tween was not added to a sequence: it has ended");
    return child;
}

}  // namespace

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    if (auto s = Sequence()) {
        if (auto child = Child(tween)) s->Append(child);
    }
    return *this;
}

SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    if (auto s = Sequence()) {
        if (auto child = Child(tween)) s->Join(child);
    }
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float seconds, const TweenHandle& tween) {
    if (auto s = Sequence()) {
        if (auto child = Child(tween)) s->Insert(seconds, child);
    }
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (auto s = Sequence()) s->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (auto s = Sequence()) s->AppendCallback(std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float seconds, std::function<void()> callback) {
    if (auto s = Sequence()) s->InsertCallback(seconds, std::move(callback));
    return *this;
}

}  // namespace engine::tween
