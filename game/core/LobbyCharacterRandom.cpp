/*
 * Fills the lobby's side stands with random characters. OnCreate collects the stands and then
 * hides the group; each Activate draws afresh from the registry and hands the picks to
 * LobbySubCharacter::SetUp.
 */
#include "game/core/LobbyCharacterRandom.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "game/core/ExtraDataManager.h"
#include "game/core/ExtraResourceManager.h"
#include "game/core/LobbySubCharacter.h"

OC_REGISTER_COMPONENT(LobbyCharacterRandom)

void LobbyCharacterRandom::OnCreate() {
    for (LobbySubCharacter* s : object().GetComponentsInChildren<LobbySubCharacter>(true)) subCharacters.emplace_back(s);
    object().SetActive(false);
}

void LobbyCharacterRandom::Activate() {
    object().SetActive(true);
    ExtraResourceManager* registry = ExtraResourceManager::Instance();
    ExtraDataManager* profile = ExtraDataManager::Instance();
    // Without a registry the group is already showing, with its stands left as they were.
    if (!registry) return;
    std::vector<CharacterModelInfo*> all;
    for (const auto& [id, model] : registry->characterModels) all.push_back(model);
    const std::string current = profile ? profile->CurrentModelID() : std::string{};

    // Indices into all that are still undrawn, shared by the stands. A drawn index is erased
    // before its ID is checked, so the current model is passed over once and then gone. With four
    // models, one of them current, three stands are filled and a fourth is hidden.
    std::vector<int> positions;
    for (int i = 0; i < static_cast<int>(all.size()); ++i) positions.push_back(i);
    for (auto& stand : subCharacters) {
        if (!stand) continue;
        CharacterModelInfo* pick = nullptr;
        while (!positions.empty()) {
            const int at = engine().random().Range(0, static_cast<int>(positions.size()));
            CharacterModelInfo* candidate = all[static_cast<std::size_t>(positions[static_cast<std::size_t>(at)])];
            positions.erase(positions.begin() + at);
            if (candidate->itemInfo.ID != current) {
                pick = candidate;
                break;
            }
        }
        stand->object().SetActive(pick != nullptr);
        if (pick) stand->SetUp(*pick);
    }
}

void LobbyCharacterRandom::Deactivate() { object().SetActive(false); }
