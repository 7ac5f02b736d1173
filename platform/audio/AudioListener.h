#pragma once

#include "platform/core/Component.h"

namespace engine::audio {

// The ears of the scene. The app has one sound space, so what matters is the static master
// volume, which scales every voice of every source; the component itself only marks where a
// scene listens (a camera usually carries it). Main thread only.
class AudioListener : public core::Component {
public:
    // The master volume, 0..1 (default 1).
    static float volume();
    // Clamps to 0..1 and applies it at once to the current mixer. A mixer created later gets
    // it when a source next plays on it.
    static void SetVolume(float volume);
    // Gives the current mixer the master volume (sources call it before they start a voice).
    static void ApplyToMixer();
};

}  // namespace engine::audio
