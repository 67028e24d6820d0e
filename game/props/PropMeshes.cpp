/*
 * Describes four props as outlines of radius and height and registers each as a recipe. LatheOf
 * wraps an outline in a function that makes the mesh when it is called, so registering builds no
 * geometry. The last argument of each registration equals the number of chunks named for that prop
 * and has to stay in step with those names.
 */
#include "game/props/PropMeshes.h"

#include <initializer_list>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/render/MeshLibrary.h"
#include "platform/engine/render/mesh/MeshBuilder.h"

namespace game {
namespace {

/// A prop turned around the vertical from its profile (radius, height) in metres.
engine::MeshRecipe LatheOf(std::initializer_list<glm::vec2> profile) {
    // The points are copied into a vector owned by the closure, because an initializer_list only
    // refers to a temporary array that is gone when the recipe runs.
    return [points = std::vector<glm::vec2>(profile)] {
        return engine::MeshBuilder::Lathe(points, 24);
    };
}

}  // namespace

void RegisterPropMeshes() {
    using engine::MeshLibrary;
    // The outline is widest at radius 0.16, narrows to a neck of 0.08 at height 0.37 and flares to
    // 0.10 at the rim.
    MeshLibrary::RegisterRecipe("Pot",
                                LatheOf({{0.0f, 0.0f},
                                         {0.10f, 0.0f},
                                         {0.15f, 0.08f},
                                         {0.16f, 0.20f},
                                         {0.10f, 0.34f},
                                         {0.08f, 0.37f},
                                         {0.10f, 0.40f}}),
                                8);
    MeshLibrary::RegisterRecipe("Bottle",
                                LatheOf({{0.0f, 0.0f},
                                         {0.05f, 0.0f},
                                         {0.055f, 0.17f},
                                         {0.025f, 0.23f},
                                         {0.018f, 0.28f},
                                         {0.02f, 0.30f}}),
                                6);
    // The axis points sit inside the outline, 0.005 above the base and 0.005 below the top, so
    // both ends are dimpled.
    MeshLibrary::RegisterRecipe("Apple",
                                LatheOf({{0.0f, 0.005f},
                                         {0.025f, 0.0f},
                                         {0.04f, 0.025f},
                                         {0.042f, 0.045f},
                                         {0.03f, 0.07f},
                                         {0.0f, 0.065f}}),
                                3);
    // Both ends lie on the axis, which closes the shape; the widest radius, 0.15, gives the 0.3 m
    // width.
    MeshLibrary::RegisterRecipe("Balloon",
                                LatheOf({{0.0f, 0.0f},
                                         {0.02f, 0.02f},
                                         {0.10f, 0.08f},
                                         {0.15f, 0.20f},
                                         {0.13f, 0.32f},
                                         {0.07f, 0.39f},
                                         {0.0f, 0.41f}}),
                                6);
}

}  // namespace game
