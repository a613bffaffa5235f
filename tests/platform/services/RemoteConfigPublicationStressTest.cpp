// A reader on another thread hammers the active configuration while the main loop runs
// fetch-and-activate after fetch-and-activate against two alternating servers. Every snapshot
// it sees must be one whole configuration: all keys of one server, each with that server's
// value. Run it under ThreadSanitizer too (platform/services/README.md shows how).

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/services/LocalRemoteConfigClient.h"
#include "ServicesFixture.h"

namespace oc::testing {
namespace {

using RemoteConfigPublicationStressTest = ServicesTest;

TEST_F(RemoteConfigPublicationStressTest, AReaderNeverSeesAHalfBuiltKeySet) {
    constexpr int kKeys = 200;
    for (const char* server : {"A", "B"}) {
        nlohmann::json j = nlohmann::json::object();
        for (int i = 0; i < kKeys; ++i) j[std::string(server) + std::to_string(i)] = server;
        WriteText(dir / (std::string(server) + ".json"), j.dump());
    }
    ServiceSettings s = BaseSettings(dir);
    s.remoteConfig.latencyFrames = 1;
    s.remoteConfig.defaultCacheLifetimeSeconds = 0;
    Start(s);
    auto& client = *services->localRemoteConfig();
    IRemoteConfigClient& rc = client;

    std::atomic<bool> stop{false};
    std::atomic<int> snapshots{0}, torn{0};
    std::thread reader([&] {
        while (!stop.load(std::memory_order_relaxed)) {
            auto keys = rc.ActiveKeys();
            ++snapshots;
            if (keys->empty()) continue;  // nothing activated yet
            const char server = keys->begin()->front();
            bool whole = keys->size() == static_cast<std::size_t>(kKeys);
            for (const auto& k : *keys) whole = whole && k.front() == server;
            // A value read separately belongs to some whole activation too.
            const auto v = rc.GetValue(*keys->begin());
            if (v && v->size() != 1) whole = false;
            if (!whole) ++torn;
        }
    });

    int activations = 0;
    for (int round = 0; round < 150; ++round) {
        client.SetServerFile(dir / (round % 2 ? "B.json" : "A.json"));
        bool done = false;
        rc.FetchAndActivateAsync([&](const RemoteTask& t, bool activated) {
            done = true;
            if (t.IsCompletedSuccessfully() && activated) ++activations;
        });
        while (!done) engine->Step(1.0 / 60);
        // The main thread sees the new set whole at once, too.
        EXPECT_EQ(rc.ActiveKeys()->size(), static_cast<std::size_t>(kKeys));
        EXPECT_EQ(rc.ActiveKeys()->begin()->front(), round % 2 ? 'B' : 'A');
    }
    stop = true;
    reader.join();
    EXPECT_EQ(activations, 150);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(snapshots.load(), 0);
}

}  // namespace
}  // namespace oc::testing
