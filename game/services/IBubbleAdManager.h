#pragma once
// The bubble-advertisement slot of the service registry. The game registers no such service;
// the slot exists so that a registration of that kind has somewhere to go.

namespace KestrelTeam::Sdk::Services::Interfaces {

class IBubbleAdManager {
public:
    virtual ~IBubbleAdManager() = default;
};

}  // namespace KestrelTeam::Sdk::Services::Interfaces
