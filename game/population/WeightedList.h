#pragma once
// The weighted random list the designers fill for traffic and pedestrian templates, enemy
// templates, loot kinds and world events. Weights are shares of 1 kept in the designers'
// order; what is left below 1 goes to the last item, and items after the running sum passes
// 1 are never drawn.

#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"

template <class T>
struct WeightedItem {
    T item{};
    float weight = 0;

    static void DeclareFields(oc::Fields<WeightedItem>& f) {
        f.Add("item", &WeightedItem::item);
        f.Add("weight", &WeightedItem::weight);
    }
};

template <class T>
struct WeightedList {
    std::vector<WeightedItem<T>> items;
    bool initialized = false;

    // initialized travels with the items, so a copy of a list already turned into running
    // sums is not summed again.
    static void DeclareFields(oc::Fields<WeightedList>& f) {
        f.Add("items", &WeightedList::items);
        f.Add("initialized", &WeightedList::initialized);
    }

    bool empty() const { return items.empty(); }

    // Turns the weights into running sums once, closed by the last item at 1.
    void Init() {
        if (initialized) return;
        std::vector<WeightedItem<T>> cumulative;
        cumulative.reserve(items.size() + 1);
        float sum = 0;
        for (const auto& i : items) {
            sum += i.weight;
            cumulative.push_back({i.item, sum});
        }
        if (!items.empty()) cumulative.push_back({items.back().item, 1.0f});
        items = std::move(cumulative);
        initialized = true;
    }

    // An empty list answers a default T (a null template, the first enumerator).
    T GetRandom() {
        Init();
        if (items.empty()) return T{};
        const float r = oc::Engine::Current().random().Value();
        for (const auto& i : items)
            if (i.weight >= r) return i.item;
        return items.back().item;
    }
};
