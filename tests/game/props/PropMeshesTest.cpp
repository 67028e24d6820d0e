// The breakable props' meshes: each stands where the content places it, with the size the
// content's triggers and stands are built around, and breaks into a chunk set that fits together
// into it.
#include <gtest/gtest.h>

#include <string>

#include "game/props/PropMeshes.h"
#include "platform/engine/render/MeshLibrary.h"

namespace {

using engine::MeshLibrary;

TEST(PropMeshes, EachPropHasItsSizeOnTheOriginAndAChunkSetThatFitsIntoIt) {
    // Has to come before the first lookup, because the meshes are found by name in the library.
    game::RegisterPropMeshes();
    struct Prop {
        const char* name;
        float width, height;  ///< m
        int chunks;
    };
    const Prop props[] = {
        {"Pot", 0.32f, 0.40f, 8},
        {"Bottle", 0.11f, 0.30f, 6},
        {"Balloon", 0.30f, 0.41f, 6},
        {"Apple", 0.084f, 0.07f, 3},
    };
    for (const Prop& p : props) {
        SCOPED_TRACE(p.name);
        const engine::MeshHandle whole = MeshLibrary::Find(p.name);
        ASSERT_NE(whole, nullptr);
        const engine::Bounds& b = whole->LocalBounds();
        EXPECT_NEAR(b.min.y, 0.0f, 1e-6f) << "stands (or hangs from its knot) on the origin";
        EXPECT_NEAR(b.max.y, p.height, 1e-6f);
        EXPECT_NEAR(b.Size().x, p.width, 1e-3f);
        EXPECT_NEAR(b.Centre().x, 0.0f, 1e-3f);
        EXPECT_NEAR(b.Centre().z, 0.0f, 1e-3f);
        // The volume comparison at the end relies on this: the volume of a mesh is well defined
        // only for a closed surface.
        EXPECT_TRUE(whole->Data().IsClosed());

        float volume = 0;
        for (int i = 0; i < p.chunks; ++i) {
            // Chunks are named after the prop with an index from zero, so the Pot's eight are
            // "Pot.0" to "Pot.7".
            const engine::MeshHandle piece = MeshLibrary::Find(p.name + ("." + std::to_string(i)));
            ASSERT_NE(piece, nullptr) << i;
            EXPECT_TRUE(piece->Data().IsClosed()) << i;
            EXPECT_TRUE(b.Contains(piece->LocalBounds().min, 1e-4f)) << i;
            EXPECT_TRUE(b.Contains(piece->LocalBounds().max, 1e-4f)) << i;
            volume += piece->Data().Volume();
        }
        // The name after the last chunk must be unknown ("Pot.8" for the Pot), which makes the
        // count exact and not just a minimum.
        EXPECT_EQ(MeshLibrary::Find(p.name + ("." + std::to_string(p.chunks))), nullptr);
        // The bounds checks would let gaps and overlaps pass; the summed volume has to match the
        // whole within 0.1 %.
        EXPECT_NEAR(volume, whole->Data().Volume(), 1e-3f * whole->Data().Volume());
    }
}

}  // namespace
