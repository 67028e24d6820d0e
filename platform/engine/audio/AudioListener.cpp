/*
 * Activation adds the listener to the audio system and deactivation removes it; which listener is
 * heard is the system's choice.
 */
#include "platform/engine/audio/AudioListener.h"

#include "platform/engine/audio/AudioSystem.h"

namespace engine {

void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

bool AudioListener::IsHeard() const {
    const AudioSystem* audio = Engine::Current().FindService<AudioSystem>();
    return audio && audio->Listener() == this;
}

void AudioListener::OnActivate() {
    Engine::Current().Service<AudioSystem>().AddListener(*this);
}

void AudioListener::OnDeactivate() {
    // Without an audio system there is nothing to leave.
    if (AudioSystem* audio = Engine::Current().FindService<AudioSystem>())
        audio->RemoveListener(*this);
}

}  // namespace engine
