#pragma once
// The vector icons the UI draws by code. Each is a distance function in the UI fragment
// shader (UiShaders.cpp), evaluated in the icon's square with -1..1 on both axes, so an icon
// is one quad at any size. The numeric values are the shader's icon ids.

#include "platform/engine/core/FieldCodec.h"

namespace engine {

enum class IconShape {
    Pause = 0,       ///< two upright bars
    Play = 1,        ///< a triangle pointing right
    Retry = 2,       ///< an open circle with an arrowhead (restart)
    Home = 3,        ///< a house with a door
    Arrow = 4,       ///< an arrow pointing right (rotate the widget for other directions)
    Gem = 5,         ///< a cut diamond
    Star = 6,        ///< a five-pointed star
    Lock = 7,        ///< a padlock
    Volume = 8,      ///< a loudspeaker with two sound waves
    Spinner = 9,     ///< a three-quarter ring (spin it with a Rotator)
    Settings = 10,   ///< a cog wheel
    Close = 11,      ///< a diagonal cross
    Magnifier = 12,  ///< a lens with a handle to the lower right (zoom)
    Hourglass = 13,  ///< two glass bulbs between two plates (slowed time)
    Hand = 14,       ///< an open hand, palm facing (use, take)
    Check = 15,      ///< a tick (done)
};

}  // namespace engine

ENGINE_ENUM_NAMES(engine::IconShape, {engine::IconShape::Pause, "Pause"},
                  {engine::IconShape::Play, "Play"}, {engine::IconShape::Retry, "Retry"},
                  {engine::IconShape::Home, "Home"}, {engine::IconShape::Arrow, "Arrow"},
                  {engine::IconShape::Gem, "Gem"}, {engine::IconShape::Star, "Star"},
                  {engine::IconShape::Lock, "Lock"}, {engine::IconShape::Volume, "Volume"},
                  {engine::IconShape::Spinner, "Spinner"},
                  {engine::IconShape::Settings, "Settings"}, {engine::IconShape::Close, "Close"},
                  {engine::IconShape::Magnifier, "Magnifier"},
                  {engine::IconShape::Hourglass, "Hourglass"}, {engine::IconShape::Hand, "Hand"},
                  {engine::IconShape::Check, "Check"});
