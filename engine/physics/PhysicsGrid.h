#pragma once
// The broad phase: a uniform grid of square columns over the ground plane (X and Z; height is
// left to each entry's bounds, since a city is flat and tall things are few). Each cell lists
// the entries whose bounds touch it and, apart, those of them that are triggers (the grid's
// user says which). Cells live in an open-addressing table keyed by cell coordinates, so the
// world needs no fixed extent; the extent of everything ever inserted is kept to clip
// unbounded rays.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Bounds.h"

namespace oc {

class PhysicsGrid {
public:
    struct CellRange {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool operator==(const CellRange&) const = default;
        long long count() const { return ((long long)x1 - x0 + 1) * ((long long)z1 - z0 + 1); }
    };

    explicit PhysicsGrid(float cellSize = 16.0f);
    float cellSize() const { return cellSize_; }
    // Drops every entry and changes the cell size.
    void Reset(float cellSize);

    // Inline: every query and every moved proxy asks them.
    CellRange RangeOf(const Bounds& b) const {
        const Vec3 mn = b.min(), mx = b.max();
        return CellRange{CellOf(mn.x), CellOf(mn.z), CellOf(mx.x), CellOf(mx.z)};
    }
    int CellOf(float v) const {
        const float c = v * inv_;
        // Far-off values (a body falling for ever) clamp instead of overflowing; NaN is cell 0.
        if (!(c > -1.0e9f)) return std::isnan(c) ? 0 : -1000000000;
        if (!(c < 1.0e9f)) return 1000000000;
        // The floor of c, by truncation (exact in this range; std::floor is a long sequence
        // on the baseline instruction set, and every moved proxy asks four of these).
        const int i = static_cast<int>(c);
        return c < static_cast<float>(i) ? i - 1 : i;
    }
    // The cells of b within the occupied extent; none when no cell was ever occupied.
    CellRange OccupiedRangeOf(const Bounds& b) const { return Occupied(RangeOf(b)); }
    // The cells of r within the occupied extent.
    CellRange Occupied(CellRange r) const {
        if (minX > maxX) return {};
        r.x0 = std::max(r.x0, minX), r.x1 = std::min(r.x1, maxX);
        r.z0 = std::max(r.z0, minZ), r.z1 = std::min(r.z1, maxZ);
        return r;
    }
    static constexpr std::uint32_t kNone = ~0u;
    // A cell's ids in the order they were added (a removal moves the last into the gap). A
    // cell of up to kInline ids keeps them in its own record, one cache line with the count,
    // so that a walk over it reads that line only; a fuller one keeps them all on the heap.
    struct alignas(64) Cell {
        static constexpr std::uint32_t kInline = 11;
        std::uint32_t size() const { return count; }
        const std::uint32_t* data() const { return count > kInline ? more.get() : first; }
        // f(id) for each id in order; false as soon as f returns false.
        template <class F> bool Each(F&& f) const {
            // The bounds in locals: f's writes could otherwise be the count's.
            for (const std::uint32_t *id = data(), *end = id + count; id != end; ++id)
                if (!f(*id)) return false;
            return true;
        }
        void Add(std::uint32_t id);
        void Erase(std::uint32_t id);
        // Room for n ids without allocating.
        void Reserve(std::uint32_t n);

        std::uint32_t count = 0;
        std::uint32_t triggers = kNone;  // first of its trigger nodes
        std::unique_ptr<std::uint32_t[]> more;
        std::uint32_t moreCapacity = 0;
        std::uint32_t first[kInline];
    };
    static_assert(sizeof(Cell) == 64, "a cell is one cache line");
    void Insert(std::uint32_t id, const CellRange& r);
    void Remove(std::uint32_t id, const CellRange& r);
    // The trigger list of cells already holding id (Insert first).
    void InsertTrigger(std::uint32_t id, const CellRange& r);
    void RemoveTrigger(std::uint32_t id, const CellRange& r);
    // Cell (x, z), or null when it was never made.
    const Cell* CellAt(int x, int z) const;
    // Makes every cell of the occupied extent, with room for a few entries each, so that bodies
    // moving about it later neither make cells nor grow the table; an extent of more than
    // kReadyCells cells is left to make its cells as they are entered. Cheap when the extent did
    // not grow since the last call.
    static constexpr long long kReadyCells = 1 << 16;
    void Ready();
    // Whether f(id) holds for a trigger of the cell.
    template <class F> bool AnyTrigger(const Cell& c, F&& f) const {
        for (std::uint32_t n = c.triggers; n != kNone; n = nodes_[n].next)
            if (f(nodes_[n].id)) return true;
        return false;
    }

    // Cells ever occupied span [minX, maxX] × [minZ, maxZ]; empty when minX > maxX.
    int minX = 1, minZ = 1, maxX = 0, maxZ = 0;

private:
    struct Slot {
        std::int64_t key;
        std::uint32_t cell;
    };
    static constexpr std::size_t kCellHeadroom = 16;
    static std::int64_t Key(int x, int z) { return (std::int64_t(x) << 32) | std::uint32_t(z); }
    Cell& CellFor(int x, int z);
    // Trigger lists are linked through one pool of nodes, so that triggers moving about the
    // grid reuse nodes instead of growing a list per cell.
    struct Node {
        std::uint32_t id, next;
    };
    void Grow();

    // The index in cells_ of cell (x, z) when it lies within ready_, else kNone.
    std::uint32_t ReadyCell(int x, int z) const {
        if (x < ready_.x0 || x > ready_.x1 || z < ready_.z0 || z > ready_.z1) return kNone;
        return readyCells_[static_cast<std::size_t>(x - ready_.x0) * static_cast<std::size_t>(ready_.z1 - ready_.z0 + 1) +
                           static_cast<std::size_t>(z - ready_.z0)];
    }

    float cellSize_;
    float inv_;
    std::vector<Slot> slots_;
    std::vector<Cell> cells_;
    std::vector<Node> nodes_;
    std::uint32_t freeNodes_ = kNone;
    std::size_t mask_ = 0;
    CellRange ready_;  // the extent Ready last made
    // Every cell of ready_ by place, x-major: the walks find a cell there in one read instead
    // of a probe into the table, which outgrows the cache long before the cells do.
    std::vector<std::uint32_t> readyCells_;
};

}  // namespace oc
