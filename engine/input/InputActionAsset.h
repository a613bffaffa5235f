#pragma once
// InputActionAsset: the definition of action maps, a data asset in content/data:
//
//   {"assets": [{"type": "InputActionAsset", "name": "CombatControl",
//     "maps": [{"name": "PlayerControl",
//               "actions": [{"name": "Jump", "type": "Button",
//                            "bindings": ["<Gamepad>/buttonWest", "<Keyboard>/space"]}]}]}]}
//
// or the same object given to FromJson (a definition embedded in code). Action types:
// "Button" (the only kind so far). Bindings are control paths (see ControlPath).
// Problems (a duplicate name, an unknown type or control path) are listed by Problems();
// InputActions logs them and leaves the broken binding out.

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace oc {

class InputActionAsset : public DataAsset {
    OC_ASSET(InputActionAsset)
public:
    struct Action {
        std::string name;
        std::string type = "Button";
        std::vector<std::string> bindings;
        static void DeclareFields(Fields<Action>& f);
    };
    struct Map {
        std::string name;
        std::vector<Action> actions;
        static void DeclareFields(Fields<Map>& f);
    };

    std::vector<Map> maps;

    static void DeclareFields(Fields<InputActionAsset>& f);

    // Reads a definition; null with `error` set when it cannot be read at all.
    static std::unique_ptr<InputActionAsset> FromJson(const Json& json, std::string& error);
    static std::unique_ptr<InputActionAsset> FromText(std::string_view text, std::string& error);

    // Every problem of the definition, one clear line each (empty when it is sound).
    std::vector<std::string> Problems() const;
};

}  // namespace oc
