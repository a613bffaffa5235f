#pragma once
// The more-games slot of the service registry. The game registers no such service; the slot
// exists so that a registration of that kind has somewhere to go.

namespace KestrelTeam::Sdk::Services::Interfaces {

class IMoreGamesManager {
public:
    virtual ~IMoreGamesManager() = default;
};

}  // namespace KestrelTeam::Sdk::Services::Interfaces
