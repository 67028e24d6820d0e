/*
 * Registration is a side effect of calling TypeOf for each component; its result is discarded.
 */
#include "platform/engine/audio/AudioTypes.h"

#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/TypeInfo.h"

namespace engine {

void RegisterAudioTypes() {
    TypeOf<AudioSource>();
    TypeOf<AudioListener>();
}

}  // namespace engine
