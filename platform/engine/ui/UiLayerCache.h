#pragma once
// UiLayerCache: what one cached layer of the interface drew when its picture was last made, so
// the renderer can tell whether that picture is still good, and where on the screen it goes.
//
// A cached layer is the run of draw commands that a widget marked `cached` and everything under
// it drew (DrawCommand::layer). The renderer draws the run once into a texture of its own and
// then composites that texture over the screen each frame; the picture is made again whenever
// the run draws anything else: another quad, colour, position, clip or glyph, another screen
// size or another glyph atlas. Nothing here touches GL, so the decision is tested headless.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/engine/render/Rect.h"
#include "platform/engine/ui/DrawList.h"

namespace engine {

class UiLayerCache {
public:
    /// Screen pixels on a side of the cells the cover is made of.
    static constexpr int kCellPixels = 16;

    /// Compares commands [firstCommand, endCommand) of `list`, drawn into a screen of
    /// `widthPx` × `heightPx`, with what was recorded last. Returns true (and records them)
    /// when they draw something else, or when nothing was recorded yet.
    bool Refresh(const DrawList& list, size_t firstCommand, size_t endCommand, int widthPx,
                 int heightPx);
    /// Forgets the record, so the next Refresh reports a change.
    void Forget();
    /// Whether something is recorded.
    bool Recorded() const { return recorded_; }

    /// Screen rectangles of whole pixels that together cover every quad of the recorded run
    /// (within its clips and the screen), made of whole cells: where the layer's picture is
    /// composited. Elsewhere the picture is empty.
    const std::vector<Rect>& Cover() const { return cover_; }
    /// Cells of the cover that ClassifyPixels found wholly opaque, as rectangles: there the
    /// picture may be copied over the screen rather than blended. Empty until then.
    const std::vector<Rect>& Opaque() const { return opaque_; }
    /// Sorts the cover's cells by the picture's own pixels (`rgba`, `widthPx` × `heightPx`,
    /// bottom row first, as read back): wholly opaque cells move from Cover() to Opaque(), and
    /// wholly transparent ones leave both.
    void ClassifyPixels(const uint8_t* rgba, int widthPx, int heightPx);

private:
    void Record(const DrawList& list, size_t firstCommand, size_t endCommand);
    void MakeCover(int widthPx, int heightPx);
    /// The cells in `state` as rectangles (runs along rows, grown upwards where they match).
    void Rects(char state, std::vector<Rect>& out);
    void MarkQuad(const UiVertex* corners, const Rect& clip);

    bool recorded_ = false;
    int width_ = 0;
    int height_ = 0;
    int atlasGeneration_ = 0;
    std::vector<UiVertex> vertices_;
    /// The run's commands with their first index counted from the run's first.
    std::vector<DrawCommand> commands_;
    std::vector<Rect> cover_;
    std::vector<Rect> opaque_;
    /// Per cell (row-major, bottom row first): 0 untouched or found empty, 1 touched by a quad,
    /// 2 found wholly opaque.
    std::vector<char> cells_;
    /// Cover rectangles that end at the row being made, and those that go on past it.
    std::vector<Rect> open_;
    std::vector<Rect> next_;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace engine
