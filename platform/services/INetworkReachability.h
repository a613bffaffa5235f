#pragma once
// Whether the device reports a network connection.

namespace oc {

class INetworkReachability {
public:
    virtual ~INetworkReachability() = default;
    virtual bool IsReachable() const = 0;
};

}  // namespace oc
