#pragma once
// WaveManager: sends non-player characters at the player in waves. Wave n brings
// `waveSizes[n]` instances of `npcTemplate`, placed at the spawn points in turn. A wave ends
// when every character of it is dead or gone: the player gets `waveEndBulletTime` s of bullet
// time (which does nothing while bullet time is already on), and the next wave comes
// `timeBetweenWaves` s of game time later. After the last wave `wavesComplete` is set.

#include <vector>

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Template.h"

namespace kit {

using namespace engine;

class CharacterDamage;

class WaveManager : public Component {
    ENGINE_COMPONENT(WaveManager, Component)
public:
    static void Reflect(TypeBuilder<WaveManager>& t);

    TemplateRef npcTemplate;                    ///< the character every wave is made of
    std::vector<int> waveSizes;                 ///< characters per wave, in order
    std::vector<Ref<SceneObject>> spawnPoints;  ///< where they appear (this object when empty)
    float timeBetweenWaves = 5;                 ///< s of game time
    float waveEndBulletTime = 1;                ///< s of game time
    bool startOnFirstFrame = true;              ///< the first wave comes at the first frame
    int currentWave = -1;        ///< the wave under way or last ended; -1 before the first
    bool waveActive = false;     ///< characters of the current wave are alive
    bool wavesComplete = false;  ///< the last wave has ended

    /// Starts the next wave (callable by name). Does nothing while a wave is under way or
    /// after the last one.
    void NextWave();
    /// The characters of the current wave still alive.
    int Alive() const;

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void EndWave();
    std::vector<Ref<CharacterDamage>> wave_;
};

}  // namespace kit
