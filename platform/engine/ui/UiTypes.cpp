/*
 * Names each UI component class in a TypeOf call whose result is dropped, because the call itself
 * is what registers the type; a new UI component needs its own line here before scene files can
 * name it.
 */
#include "platform/engine/ui/UiTypes.h"

#include "platform/engine/ui/AlphaTween.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Label.h"
#include "platform/engine/ui/ProgressBar.h"
#include "platform/engine/ui/Rotator.h"
#include "platform/engine/ui/ScaleTween.h"
#include "platform/engine/ui/ScrollView.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Sprite.h"

namespace engine {

void RegisterUiTypes() {
    TypeOf<Widget>();
    TypeOf<Label>();
    TypeOf<Sprite>();
    TypeOf<Button>();
    TypeOf<Slider>();
    TypeOf<ProgressBar>();
    TypeOf<ScrollView>();
    TypeOf<Tween>();
    TypeOf<AlphaTween>();
    TypeOf<ScaleTween>();
    TypeOf<Rotator>();
}

}  // namespace engine
