#pragma once
// StableSort: std::stable_sort's order (equal elements keep their order) without its temporary
// buffer. The caller keeps the scratch vector, so a sort that runs every frame stops touching
// the heap once the vector has grown to the largest range it sorted.

#include <iterator>
#include <utility>
#include <vector>

namespace engine {

/// Sorts [first, last) by `less`, keeping equal elements in their order. `scratch` is
/// working space (its contents are overwritten; its capacity is kept for the next call).
template <typename It, typename Less>
void StableSort(It first, It last, Less less,
                std::vector<typename std::iterator_traits<It>::value_type>& scratch) {
    const auto n = static_cast<size_t>(std::distance(first, last));
    // Short runs are sorted in place by insertion, which needs no buffer at all.
    constexpr size_t kRun = 16;
    for (size_t lo = 0; lo < n; lo += kRun) {
        const size_t hi = std::min(n, lo + kRun);
        for (size_t i = lo + 1; i < hi; ++i) {
            for (size_t j = i; j > lo && less(first[j], first[j - 1]); --j) {
                std::swap(first[j], first[j - 1]);
            }
        }
    }
    if (n <= kRun) return;
    // Bottom-up merges of neighbouring runs; the left run wins ties, which keeps the order.
    scratch.clear();
    scratch.reserve(n);
    for (size_t width = kRun; width < n; width *= 2) {
        for (size_t lo = 0; lo + width < n; lo += 2 * width) {
            const size_t mid = lo + width, hi = std::min(n, lo + 2 * width);
            if (!less(first[mid], first[mid - 1])) continue;
            scratch.assign(std::make_move_iterator(first + lo),
                           std::make_move_iterator(first + mid));
            size_t a = 0, b = mid, out = lo;
            while (a < scratch.size() && b < hi) {
                if (less(first[b], scratch[a])) {
                    first[out++] = std::move(first[b++]);
                } else {
                    first[out++] = std::move(scratch[a++]);
                }
            }
            while (a < scratch.size()) first[out++] = std::move(scratch[a++]);
        }
    }
}

}  // namespace engine
