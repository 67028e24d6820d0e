/*
 * Runs waves in a cycle: NextWave spawns one and records its characters, OnFrame polls until none
 * is alive, and EndWave schedules NextWave again by name. The waveActive flag keeps the two halves
 * apart, so a wave can't start twice or end twice. The index advances only in NextWave.
 */
#include "kit/characters/WaveManager.h"

#include "kit/characters/CharacterDamage.h"
#include "kit/characters/PlayerLink.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/SceneObject.h"

namespace kit {

void WaveManager::Reflect(TypeBuilder<WaveManager>& t) {
    t.Field("npcTemplate", &WaveManager::npcTemplate)
        .Field("waveSizes", &WaveManager::waveSizes)
        .Field("spawnPoints", &WaveManager::spawnPoints)
        .Field("timeBetweenWaves", &WaveManager::timeBetweenWaves)
        .Field("waveEndBulletTime", &WaveManager::waveEndBulletTime)
        .Field("startOnFirstFrame", &WaveManager::startOnFirstFrame)
        .Field("currentWave", &WaveManager::currentWave)
        .Field("waveActive", &WaveManager::waveActive)
        .Field("wavesComplete", &WaveManager::wavesComplete)
        .Method("NextWave", &WaveManager::NextWave);
}

void WaveManager::OnFirstFrame() {
    if (startOnFirstFrame) NextWave();
}

int WaveManager::Alive() const {
    int alive = 0;
    // A destroyed character's reference reads empty and counts as not alive, so a body removed
    // without being marked dead can't hold the wave open.
    for (const Ref<CharacterDamage>& c : wave_) alive += c && !c->dead ? 1 : 0;
    return alive;
}

void WaveManager::NextWave() {
    if (waveActive || wavesComplete || npcTemplate.Empty()) return;
    // An empty waveSizes ends here on the first call, since -1 + 1 >= 0. After a normal last wave,
    // EndWave has already set the flag.
    if (currentWave + 1 >= static_cast<int>(waveSizes.size())) {
        wavesComplete = true;
        return;
    }
    ++currentWave;
    wave_.clear();
    Engine& engine = Engine::Current();
    for (int i = 0; i < waveSizes[currentWave]; ++i) {
        // Points are reused in turn: with 3 points, characters 0 to 4 go to points 0, 1, 2, 0, 1.
        // An entry whose reference is empty falls back to this object.
        const SceneObject* point =
            spawnPoints.empty() ? &Object() : spawnPoints[i % spawnPoints.size()].Get();
        if (!point) point = &Object();
        const Transform& at = point->GetTransform();
        SceneObject& npc = engine.Instantiate(npcTemplate, at.Position(), at.Rotation());
        // An instance without CharacterDamage still appears but isn't waited for. If nothing was
        // recorded, the wave ends at the next OnFrame check.
        if (CharacterDamage* body = npc.GetComponentInChildren<CharacterDamage>())
            wave_.emplace_back(body);
    }
    waveActive = true;
}

void WaveManager::OnFrame() {
    if (waveActive && Alive() == 0) EndWave();
}

void WaveManager::EndWave() {
    // Must be cleared before the delayed NextWave, which returns early while it is set.
    waveActive = false;
    StartPlayerBulletTime(waveEndBulletTime);
    if (currentWave + 1 >= static_cast<int>(waveSizes.size())) {
        wavesComplete = true;
        return;
    }
    CallLater("NextWave", timeBetweenWaves);
}

}  // namespace kit
