// The remote-settings parser: the server's answer and the client's cache file, and the
// typed look-up that reads a value as a number.

#include <cstdint>

#include "FuzzSupport.h"
#include "platform/services/LocalRemoteConfigClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietEngine();
    const std::string text = fuzz::Text(data, size);
    std::string error;
    if (auto c = oc::LocalRemoteConfigClient::ParseServerText(text, 1, error))
        fuzz::Require(c->keys.size() == c->values.size(), "every key has a value");
    if (auto c = oc::LocalRemoteConfigClient::ParseCacheText(text, error))
        fuzz::Require(c->keys.size() == c->values.size(), "every cached key has a value");
    return 0;
}
