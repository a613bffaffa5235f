#pragma once
// The kinds of service the service registry knows. Only ADVERTISEMENT, BUBBLE_ADVERTISEMENT
// and MORE_GAME have slots; the others are accepted and ignored.

namespace KestrelTeam::Sdk::Services::Interfaces {

enum class ServiceType {
    SDK_MANAGER = 0,
    ADVERTISEMENT = 1,
    BUBBLE_ADVERTISEMENT = 2,
    MORE_GAME = 3,
    AUTHENTICATION = 4,
    LEADERBOARD = 5,
    PAYMENT = 6,
    REMOTE_DATA = 7,
    PLAYER_DATA = 8,
    TRACKING = 9,
    LOCATION = 10,
};

}  // namespace KestrelTeam::Sdk::Services::Interfaces
