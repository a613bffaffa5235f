#pragma once
// One stand of the menu's lobby: the character bodies it has shown, made once per model ID
// under the stand and then only shown or hidden, and the body now on it.

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace oc {
class Transform;
}
class CharacterModelInfo;

class LobbyModelStand {
public:
    // Model ID to its copy on this stand.
    std::map<std::string, oc::Ref<CharacterModelInfo>> cachedModel;
    oc::Ref<CharacterModelInfo> currentModel;

    // Puts target on the stand (a copy under parent, made on first use), hides the model that
    // was current, and plays "Idle" with "Pose" set to pose on it. Returns the copy.
    CharacterModelInfo* Show(const CharacterModelInfo& target, oc::Transform& parent, int pose);
    // Plays "Idle" with "Pose" set to pose on the current model.
    void SetPose(int pose);
};
