/*
 * Sorts services into typed slots and takes them out again. Both entry points switch on the kind
 * and pass the matching slot to a small template that casts between the component and the slot's
 * interface. A null service or a kind without a slot changes nothing.
 */
#include "game/services/SdkManager.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace KestrelTeam::Sdk::Services::Manager {

using Interfaces::ServiceType;

namespace {
template <class I>
void Fill(oc::Ref<I>& slot, oc::Component* service) {
    if (slot) return;  // the first registration wins
    // On a failed cast the result is null, so the slot stays open for a later registration.
    slot = dynamic_cast<I*>(service);
}
template <class I>
void Empty(oc::Ref<I>& slot, oc::Component* service) {
    // Compared as components, because an interface pointer may hold another address than the
    // object it belongs to.
    if (slot && dynamic_cast<oc::Component*>(slot.get()) == service) slot = nullptr;
}
}  // namespace

SdkManager& SdkManager::Instance() { return oc::Engine::Current().statics<SdkManager>(); }

void SdkManager::RegisterService(ServiceType serviceType, oc::Component* service) {
    if (!service) return;
    switch (serviceType) {
        case ServiceType::ADVERTISEMENT: Fill(adsManager_, service); break;
        case ServiceType::BUBBLE_ADVERTISEMENT: Fill(bubbleAdManager_, service); break;
        case ServiceType::MORE_GAME: Fill(moreGamesManager_, service); break;
        default: break;
    }
}

void SdkManager::UnregisterService(ServiceType serviceType, oc::Component* service) {
    if (!service) return;
    switch (serviceType) {
        case ServiceType::ADVERTISEMENT: Empty(adsManager_, service); break;
        case ServiceType::BUBBLE_ADVERTISEMENT: Empty(bubbleAdManager_, service); break;
        case ServiceType::MORE_GAME: Empty(moreGamesManager_, service); break;
        default: break;
    }
}

}  // namespace KestrelTeam::Sdk::Services::Manager
