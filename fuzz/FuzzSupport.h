#pragma once
// What every harness shares: one quiet engine for the whole run (log lines are kept in
// memory, not echoed), so that each input costs only the reader under test.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace fuzz {

// No log lines on the console, unless FUZZ_LOG is set (to see what one input does).
inline oc::LogLevel ConsoleLevel() {
    static const bool shown = std::getenv("FUZZ_LOG") != nullptr;
    return shown ? oc::LogLevel::Info : static_cast<oc::LogLevel>(99);
}

inline oc::Engine& QuietEngine(oc::EngineConfig config = {}) {
    static std::unique_ptr<oc::Engine> engine = [&] {
        config.stderrLevel = ConsoleLevel();
        auto e = std::make_unique<oc::Engine>(std::move(config));
        e->log().keep = 16;
        return e;
    }();
    engine->MakeCurrent();
    return *engine;
}

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Aborts (a finding) when a property of the reader does not hold.
inline void Require(bool holds, const char* what) {
    if (!holds) {
        fprintf(stderr, "fuzz property broken: %s\n", what);
        abort();
    }
}

// Replaces one value of a JSON text with a hostile one: a number at or beyond the range of an
// int or a float, a tiny or negative one, or a value of another type. Byte changes alone
// seldom turn a valid file's 0.5 into 1e39; every other mutation is libFuzzer's own. Returns
// the new size (as a custom mutator does).
inline size_t MutateJsonValue(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    std::minstd_rand rng(seed);
    if (rng() % 2 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    using J = nlohmann::ordered_json;
    J root = J::parse(data, data + size, nullptr, false);
    std::vector<J*> nodes;
    std::vector<J*> todo{&root};
    while (!todo.empty()) {
        J* n = todo.back();
        todo.pop_back();
        if (n != &root) nodes.push_back(n);
        if (n->is_structured())
            for (auto& child : *n) todo.push_back(&child);
    }
    if (root.is_discarded() || nodes.empty()) return LLVMFuzzerMutate(data, size, maxSize);
    static const J hostile[] = {1e39, -1e39, 1.7e308, -1.7e308, 2147483647, -2147483648LL, 4294967296LL,
                                9223372036854775807LL, 18446744073709551615ULL, -1, 0, 1e-30, -0.0, 0.5,
                                "", "#", "x", nullptr, true, J::array(), J::object()};
    *nodes[rng() % nodes.size()] = hostile[rng() % std::size(hostile)];
    const std::string out = root.dump();
    if (out.size() > maxSize) return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

}  // namespace fuzz
