#pragma once
// The engine's one source of randomness. Same seed, same draws, on every platform: the
// draws are computed here from the raw generator output, not by the standard distributions.

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace oc {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : gen_(seed) {}
    void Seed(std::uint32_t seed) { gen_.seed(seed); }

    // Integer in [min, maxExclusive); min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Value in [0, 1], both ends included.
    float Value();
    // Uniform point inside the unit disc.
    glm::vec2 InsideUnitCircle();
    // Uniform point inside the unit ball and on the unit sphere.
    glm::vec3 InsideUnitSphere();
    glm::vec3 OnUnitSphere();
    std::uint32_t NextU32() { return static_cast<std::uint32_t>(gen_()); }

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Range(0, i + 1)]);
    }

private:
    std::mt19937 gen_;
};

// Draws every item once in random order, then refills and reshuffles.
template <class T>
class ShuffleBag {
public:
    explicit ShuffleBag(std::vector<T> items = {}) : items_(std::move(items)) {}
    void Add(T item) { items_.push_back(std::move(item)); cursor_ = items_.size(); }
    bool empty() const { return items_.empty(); }
    std::size_t size() const { return items_.size(); }
    // Precondition: not empty.
    const T& Next(Random& random) {
        if (cursor_ >= items_.size()) {
            random.Shuffle(items_);
            cursor_ = 0;
        }
        return items_[cursor_++];
    }

private:
    std::vector<T> items_;
    std::size_t cursor_ = static_cast<std::size_t>(-1);
};

}  // namespace oc
