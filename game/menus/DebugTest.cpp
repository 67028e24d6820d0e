/*
 * Writes one fixed log line from each of two lifecycle steps.
 */
#include "game/menus/DebugTest.h"

#include "platform/engine/core/Log.h"

namespace game {

void DebugTest::OnCreate() {
    engine::Log::Write(kCreateLine);
}

void DebugTest::OnFirstFrame() {
    engine::Log::Write(kFirstFrameLine);
}

}  // namespace game
