/*
 * Keeps one non-owning pointer, so a registered link must outlive its use.
 */
#include "kit/GameLink.h"

namespace kit {

namespace {

GameLink* registered = nullptr;

}  // namespace

void SetGameLink(GameLink* link) {
    registered = link;
}

GameLink* CurrentGameLink() {
    return registered;
}

}  // namespace kit
