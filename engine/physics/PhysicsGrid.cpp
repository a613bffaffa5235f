/*
 * Maps grid columns to the ids listed in them, through a hash table probed slot by slot that
 * points into one array of cells. Insert and InsertTrigger add an id to each cell of a range, and
 * the matching removals need that same range, since nothing here remembers where an id went.
 * Removal leaves cells and the occupied extent as they are; Reset starts both afresh. Ready adds a
 * direct index over the extent, which lookups try before hashing.
 */
#include "engine/physics/PhysicsGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace oc {

namespace {
// Marks a free slot. No real key equals it, because CellOf clamps coordinates to a billion either
// way, far from the x of INT_MIN it would take.
constexpr std::int64_t kEmpty = std::numeric_limits<std::int64_t>::min();

// The table masks off the low bits, which in a raw key hold only z; the mixing brings x into them,
// so columns along x spread out.
inline std::size_t Hash(std::int64_t k) {
    std::uint64_t x = static_cast<std::uint64_t>(k);
    x ^= x >> 31;
    x *= 0x7fb5d329728ea185ull;
    x ^= x >> 27;
    x *= 0x81dadef4bc2dd44dull;
    x ^= x >> 33;
    return static_cast<std::size_t>(x);
}
}  // namespace

PhysicsGrid::PhysicsGrid(float cellSize) { Reset(cellSize); }

void PhysicsGrid::Reset(float cellSize) {
    cellSize_ = cellSize > 0.01f ? cellSize : 16.0f;
    inv_ = 1.0f / cellSize_;
    slots_.assign(1024, Slot{kEmpty, 0});
    mask_ = slots_.size() - 1;
    cells_.clear();
    nodes_.clear();
    freeNodes_ = kNone;
    minX = minZ = 1;
    maxX = maxZ = 0;
    // The default range ends before it starts, so ReadyCell rejects all coordinates until Ready
    // runs again.
    ready_ = CellRange{};
    readyCells_.clear();
}

const PhysicsGrid::Cell* PhysicsGrid::CellAt(int x, int z) const {
    if (const std::uint32_t c = ReadyCell(x, z); c != kNone) return &cells_[c];
    const std::int64_t k = Key(x, z);
    // The probe ends because Grow keeps at least half the slots free, and no slot is emptied
    // singly, so chains have no gaps.
    for (std::size_t i = Hash(k) & mask_;; i = (i + 1) & mask_) {
        const Slot& s = slots_[i];
        if (s.key == k) return &cells_[s.cell];
        if (s.key == kEmpty) return nullptr;
    }
}

PhysicsGrid::Cell& PhysicsGrid::CellFor(int x, int z) {
    if (const std::uint32_t c = ReadyCell(x, z); c != kNone) return cells_[c];
    const std::int64_t k = Key(x, z);
    for (std::size_t i = Hash(k) & mask_;; i = (i + 1) & mask_) {
        Slot& s = slots_[i];
        if (s.key == k) return cells_[s.cell];
        if (s.key == kEmpty) {
            s.key = k;
            s.cell = static_cast<std::uint32_t>(cells_.size());
            cells_.emplace_back();
            // Copied out first, since Grow replaces the slots and leaves s dangling.
            const std::uint32_t cell = s.cell;
            // With 1024 slots, the 513th cell doubles the table to 2048.
            if (cells_.size() * 2 > slots_.size()) Grow();
            return cells_[cell];
        }
    }
}

void PhysicsGrid::Grow() {
    std::vector<Slot> old(slots_.size() * 2, Slot{kEmpty, 0});
    old.swap(slots_);
    mask_ = slots_.size() - 1;
    for (const Slot& s : old) {
        if (s.key == kEmpty) continue;
        std::size_t i = Hash(s.key) & mask_;
        while (slots_[i].key != kEmpty) i = (i + 1) & mask_;
        slots_[i] = s;
    }
}

void PhysicsGrid::Cell::Reserve(std::uint32_t n) {
    if (n <= kInline || n <= moreCapacity) return;
    auto grown = std::make_unique_for_overwrite<std::uint32_t[]>(n);
    if (count > kInline) std::copy(more.get(), more.get() + count, grown.get());
    more = std::move(grown);
    moreCapacity = n;
}

void PhysicsGrid::Cell::Add(std::uint32_t id) {
    if (count < kInline) {
        first[count++] = id;
        return;
    }
    // Bodies come and go through the cells all the time: a cell that fills up grows with
    // room to spare, so the first bodies to pass a full cell do not reallocate it.
    if (count == std::max(kInline, moreCapacity)) Reserve(2 * count + static_cast<std::uint32_t>(kCellHeadroom));
    // The twelfth id moves the inline eleven to the heap. Without reserved room that block holds 2
    // * 11 + 16 = 38 ids.
    if (count == kInline) std::copy(first, first + kInline, more.get());
    more[count++] = id;
}

void PhysicsGrid::Cell::Erase(std::uint32_t id) {
    std::uint32_t* ids = count > kInline ? more.get() : first;
    for (std::uint32_t i = 0; i < count; ++i)
        if (ids[i] == id) {
            ids[i] = ids[--count];
            // At eleven ids data() reads the inline array again, so they are copied back; the heap
            // block stays for the next overflow.
            if (count == kInline) std::copy(more.get(), more.get() + kInline, first);
            return;
        }
}

void PhysicsGrid::Insert(std::uint32_t id, const CellRange& r) {
    if (r.x0 > r.x1 || r.z0 > r.z1) return;
    if (minX > maxX) {
        minX = r.x0, maxX = r.x1;
        minZ = r.z0, maxZ = r.z1;
    } else {
        minX = std::min(minX, r.x0), maxX = std::max(maxX, r.x1);
        minZ = std::min(minZ, r.z0), maxZ = std::max(maxZ, r.z1);
    }
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) CellFor(x, z).Add(id);
}

void PhysicsGrid::Ready() {
    const CellRange extent{minX, minZ, maxX, maxZ};
    if (minX > maxX || extent == ready_ || extent.count() > kReadyCells) return;
    std::vector<std::uint32_t> made(static_cast<std::size_t>(extent.count()));
    std::size_t i = 0;
    for (int x = extent.x0; x <= extent.x1; ++x)
        for (int z = extent.z0; z <= extent.z1; ++z, ++i) {
            Cell& c = CellFor(x, z);
            c.Reserve(static_cast<std::uint32_t>(kCellHeadroom));
            // An index, because a later CellFor may reallocate cells_.
            made[i] = static_cast<std::uint32_t>(&c - cells_.data());
        }
    // Set only once the list is complete, as CellFor consults the old range and list during the
    // loop.
    ready_ = extent;
    readyCells_.swap(made);
}

void PhysicsGrid::Remove(std::uint32_t id, const CellRange& r) {
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) CellFor(x, z).Erase(id);
}

void PhysicsGrid::InsertTrigger(std::uint32_t id, const CellRange& r) {
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z) {
            std::uint32_t n = freeNodes_;
            if (n != kNone) {
                freeNodes_ = nodes_[n].next;
            } else {
                n = static_cast<std::uint32_t>(nodes_.size());
                nodes_.emplace_back();
            }
            Cell& c = CellFor(x, z);
            nodes_[n] = Node{id, c.triggers};
            c.triggers = n;
        }
}

void PhysicsGrid::RemoveTrigger(std::uint32_t id, const CellRange& r) {
    for (int x = r.x0; x <= r.x1; ++x)
        for (int z = r.z0; z <= r.z1; ++z)
            for (std::uint32_t* at = &CellFor(x, z).triggers; *at != kNone; at = &nodes_[*at].next)
                if (nodes_[*at].id == id) {
                    // at points to the link itself, so the head and later nodes unlink alike.
                    const std::uint32_t n = *at;
                    *at = nodes_[n].next;
                    nodes_[n].next = freeNodes_;
                    freeNodes_ = n;
                    break;
                }
}

}  // namespace oc
