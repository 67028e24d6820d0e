/*
 * Tells whether a run of draw commands still draws what was recorded last, and which parts of the
 * screen it touches. Refresh compares the run with the record; on a difference it copies the
 * commands and vertices, marks the cells under each quad and merges them into the cover
 * rectangles. ClassifyPixels then refines those same cells from the finished picture and rebuilds
 * both rectangle lists, so it has to be given the picture of the run recorded last.
 */
#include "platform/engine/ui/UiLayerCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {
namespace {

// A quad is four vertices and six indices, in that order, from the first quad on.
size_t VertexOfIndex(uint32_t index) {
    // Dividing first drops the place inside the quad: index 13 gives 2 * 4 = 8, the third quad's
    // first vertex. An end index works too: 18 gives 12, one past that quad.
    return static_cast<size_t>(index) / 6 * 4;
}

// `a` comes from the list, `b` from the record, whose indices count from the run's start. With a
// base of 60, a list command at 72 matches a recorded one at 12, so quads added ahead of the run
// force no redraw.
bool SameCommand(const DrawCommand& a, const DrawCommand& b, uint32_t aBase) {
    return a.firstIndex - aBase == b.firstIndex && a.indexCount == b.indexCount && a.clip == b.clip;
}

}  // namespace

bool UiLayerCache::Refresh(const DrawList& list, size_t firstCommand, size_t endCommand,
                           int widthPx, int heightPx) {
    const std::vector<DrawCommand>& commands = list.Commands();
    endCommand = std::min(endCommand, commands.size());
    // An empty run drops the record yet reports no change; the next run that has commands then
    // counts as new.
    if (firstCommand >= endCommand) {
        Forget();
        return false;
    }
    const uint32_t base = commands[firstCommand].firstIndex;
    const DrawCommand& last = commands[endCommand - 1];
    const size_t firstVertex = VertexOfIndex(base);
    const size_t endVertex = VertexOfIndex(last.firstIndex + last.indexCount);
    // The size tests also guard what follows: equal command counts keep the loop in range, and
    // equal vertex counts let memcmp read as many vertices from the list as the record holds.
    bool same = recorded_ && width_ == widthPx && height_ == heightPx &&
                atlasGeneration_ == list.atlasGeneration &&
                commands_.size() == endCommand - firstCommand &&
                vertices_.size() == endVertex - firstVertex;
    for (size_t i = 0; same && i < commands_.size(); ++i) {
        same = SameCommand(commands[firstCommand + i], commands_[i], base);
    }
    // Byte for byte: a vertex is floats only, and a value that merely compares equal (-0 and 0)
    // costs one needless redraw at most.
    if (same && !vertices_.empty()) {
        same = std::memcmp(vertices_.data(), list.Vertices().data() + firstVertex,
                           vertices_.size() * sizeof(UiVertex)) == 0;
    }
    if (same) return false;
    width_ = widthPx;
    height_ = heightPx;
    atlasGeneration_ = list.atlasGeneration;
    // Record comes before MakeCover, which walks the recorded commands and vertices and cuts edge
    // cells to the size set above.
    Record(list, firstCommand, endCommand);
    MakeCover(widthPx, heightPx);
    recorded_ = true;
    return true;
}

// The size and cells may stay stale, as Refresh and ClassifyPixels check `recorded_` before
// relying on them.
void UiLayerCache::Forget() {
    recorded_ = false;
    vertices_.clear();
    commands_.clear();
    cover_.clear();
    opaque_.clear();
}

void UiLayerCache::Record(const DrawList& list, size_t firstCommand, size_t endCommand) {
    const std::vector<DrawCommand>& commands = list.Commands();
    const uint32_t base = commands[firstCommand].firstIndex;
    commands_.clear();
    for (size_t i = firstCommand; i < endCommand; ++i) {
        DrawCommand c = commands[i];
        c.firstIndex -= base;
        commands_.push_back(c);
    }
    const DrawCommand& last = commands[endCommand - 1];
    const auto from = list.Vertices().begin() + static_cast<std::ptrdiff_t>(VertexOfIndex(base));
    const auto to = list.Vertices().begin() +
                    static_cast<std::ptrdiff_t>(VertexOfIndex(last.firstIndex + last.indexCount));
    vertices_.assign(from, to);
}

// Marks every cell under the quad's clipped bounding box, so a turned quad may mark cells it never
// reaches; ClassifyPixels can clear those later.
void UiLayerCache::MarkQuad(const UiVertex* corners, const Rect& clip) {
    float x0 = corners[0].position.x, x1 = x0;
    float y0 = corners[0].position.y, y1 = y0;
    for (int i = 1; i < 4; ++i) {
        x0 = std::min(x0, corners[i].position.x);
        x1 = std::max(x1, corners[i].position.x);
        y0 = std::min(y0, corners[i].position.y);
        y1 = std::max(y1, corners[i].position.y);
    }
    x0 = std::max(x0, clip.x);
    y0 = std::max(y0, clip.y);
    x1 = std::min(x1, clip.Right());
    y1 = std::min(y1, clip.Top());
    if (x1 <= x0 || y1 <= y0) return;
    // Start cells round down, end cells round up and are exclusive. For x from 20.5 to 33, c0 = 20
    // / 16 = 1 and c1 = (33 + 15) / 16 = 3, so columns 1 and 2 are marked.
    const int c0 = static_cast<int>(std::floor(x0)) / kCellPixels;
    const int r0 = static_cast<int>(std::floor(y0)) / kCellPixels;
    const int c1 =
        std::min(columns_, static_cast<int>(std::ceil(x1) + kCellPixels - 1) / kCellPixels);
    const int r1 = std::min(rows_, static_cast<int>(std::ceil(y1) + kCellPixels - 1) / kCellPixels);
    for (int r = std::max(0, r0); r < r1; ++r) {
        std::fill(cells_.begin() + r * columns_ + std::max(0, c0),
                  cells_.begin() + r * columns_ + c1, char{1});
    }
}

void UiLayerCache::MakeCover(int widthPx, int heightPx) {
    // Rounded up to keep a partial cell at the edge: 100 pixels give 115 / 16 = 7 columns, the
    // last 4 pixels wide.
    columns_ = (widthPx + kCellPixels - 1) / kCellPixels;
    rows_ = (heightPx + kCellPixels - 1) / kCellPixels;
    cells_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
    const Rect screen{0, 0, static_cast<float>(widthPx), static_cast<float>(heightPx)};
    for (const DrawCommand& command : commands_) {
        Rect clip = screen;
        if (command.clip) {
            // The whole pixels the renderer's scissor keeps.
            const Rect& c = *command.clip;
            const float x0 = std::max(0.0f, std::floor(c.x)), y0 = std::max(0.0f, std::floor(c.y));
            const float x1 = std::min(screen.width, std::ceil(c.Right()));
            const float y1 = std::min(screen.height, std::ceil(c.Top()));
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        const size_t first = VertexOfIndex(command.firstIndex);
        const size_t end = VertexOfIndex(command.firstIndex + command.indexCount);
        for (size_t v = first; v < end; v += 4) MarkQuad(&vertices_[v], clip);
    }
    opaque_.clear();
    Rects(1, cover_);
}

void UiLayerCache::ClassifyPixels(const uint8_t* rgba, int widthPx, int heightPx) {
    if (!recorded_ || widthPx != width_ || heightPx != height_) return;
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < columns_; ++c) {
            char& cell = cells_[static_cast<size_t>(r * columns_ + c)];
            if (cell == 0) continue;
            bool empty = true, opaque = true;
            const int x1 = std::min(widthPx, (c + 1) * kCellPixels);
            const int y1 = std::min(heightPx, (r + 1) * kCellPixels);
            // Stops after the row in which the cell proves neither empty nor opaque, since later
            // pixels cannot change that.
            for (int y = r * kCellPixels; y < y1 && (empty || opaque); ++y) {
                const uint8_t* p = rgba + (static_cast<size_t>(y) * widthPx + c * kCellPixels) * 4;
                for (int x = c * kCellPixels; x < x1; ++x, p += 4) {
                    empty = empty && p[3] == 0;
                    opaque = opaque && p[3] == 255;
                }
            }
            cell = empty ? 0 : (opaque ? 2 : 1);
        }
    }
    Rects(1, cover_);
    Rects(2, opaque_);
}

void UiLayerCache::Rects(char state, std::vector<Rect>& out) {
    // Runs of such cells along each row; a run that spans the same columns as one ending on the
    // row below grows that rectangle upwards instead, so a full screen is one rectangle.
    out.clear();
    // `open_` holds rectangles that end at this row's bottom edge, `next_` those that reach its
    // top. Columns 0 to 2 set in rows 0 and 1, then column 0 alone in row 2, give {0, 0, 48, 32}
    // and {0, 32, 16, 16}. Each cell belongs to one run, so rectangles never overlap and no pixel
    // is blended twice.
    open_.clear();
    for (int r = 0; r < rows_; ++r) {
        next_.clear();
        const float y = static_cast<float>(r * kCellPixels);
        const float top = std::min(static_cast<float>(height_), y + kCellPixels);
        const char* row = &cells_[static_cast<size_t>(r) * static_cast<size_t>(columns_)];
        for (int c = 0; c < columns_;) {
            if (row[c] != state) {
                ++c;
                continue;
            }
            int end = c;
            while (end < columns_ && row[end] == state) ++end;
            const float x = static_cast<float>(c * kCellPixels);
            const float right =
                std::min(static_cast<float>(width_), static_cast<float>(end * kCellPixels));
            c = end;
            // Exact float comparison works here because both edges are whole pixel numbers,
            // computed the same way on each row.
            auto below = std::find_if(open_.begin(), open_.end(), [&](const Rect& b) {
                return b.x == x && b.Right() == right;
            });
            if (below == open_.end()) {
                next_.push_back({x, y, right - x, top - y});
                continue;
            }
            below->height = top - below->y;
            // Copied before the last open rectangle overwrites its slot; the order within `open_`
            // does not matter.
            next_.push_back(*below);
            *below = open_.back();
            open_.pop_back();
        }
        // What did not grow ends below this row.
        out.insert(out.end(), open_.begin(), open_.end());
        std::swap(open_, next_);
    }
    // Rectangles that reach the top row have no further row to close them.
    out.insert(out.end(), open_.begin(), open_.end());
}

}  // namespace engine
