#pragma once
// The service registry: one slot per registered service kind (advertisement, bubble
// advertisement, more games). Created on the first Instance access, one per engine, never
// destroyed. The first registration of a kind wins; a service is held weakly (it is a
// component), so a destroyed one reads as an empty slot.

#include <string>

#include "engine/core/Ref.h"
#include "game/services/IAdsManager.h"
#include "game/services/IBubbleAdManager.h"
#include "game/services/IMoreGamesManager.h"
#include "game/services/ServiceType.h"

namespace oc {
class Component;
}

namespace KestrelTeam::Sdk::Services::Manager {

class SdkManager {
public:
    // Class-level settings of the registry; the game reads neither.
    std::string clientKey;
    bool isSandbox = true;

    static SdkManager& Instance();

    // Ignores a null service and kinds without a slot. The service is stored viewed as the
    // slot's interface: empty when it does not implement it.
    void RegisterService(Interfaces::ServiceType serviceType, oc::Component* service);
    // Empties the slot only when it holds this very service.
    void UnregisterService(Interfaces::ServiceType serviceType, oc::Component* service);

    Interfaces::IAdsManager* AdsManager() const { return adsManager_.get(); }
    Interfaces::IMoreGamesManager* MoreGamesManager() const { return moreGamesManager_.get(); }
    Interfaces::IBubbleAdManager* BubbleAdManager() const { return bubbleAdManager_.get(); }

private:
    oc::Ref<Interfaces::IAdsManager> adsManager_;
    oc::Ref<Interfaces::IMoreGamesManager> moreGamesManager_;
    oc::Ref<Interfaces::IBubbleAdManager> bubbleAdManager_;
};

}  // namespace KestrelTeam::Sdk::Services::Manager
