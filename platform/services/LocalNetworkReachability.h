#pragma once
// LocalNetworkReachability: a switch. The local ad network and remote configuration fail
// their requests while it is off.

#include "platform/services/INetworkReachability.h"

namespace oc {

class LocalNetworkReachability : public INetworkReachability {
public:
    explicit LocalNetworkReachability(bool reachable = true) : reachable_(reachable) {}
    bool IsReachable() const override { return reachable_; }
    void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    bool reachable_;
};

}  // namespace oc
