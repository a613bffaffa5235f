/*
 * Reads an input definition from JSON into maps, actions and bindings, and checks the result.
 * FromText parses the text and hands the object to FromJson, which insists on a name and then
 * fills the declared fields; either returns null with the reason in error. Duplicate names, action
 * types and control paths are not judged while loading but by Problems, so a definition with an
 * unknown binding can still load.
 */
#include "engine/input/InputActionAsset.h"

#include <set>

#include "engine/input/ControlPath.h"
#include "engine/io/JsonShape.h"

namespace oc {

void InputActionAsset::Action::DeclareFields(Fields<Action>& f) {
    f.Add("name", &Action::name);
    f.Add("type", &Action::type);
    f.Add("bindings", &Action::bindings);
}

void InputActionAsset::Map::DeclareFields(Fields<Map>& f) {
    f.Add("name", &Map::name);
    f.Add("actions", &Map::actions);
}

void InputActionAsset::DeclareFields(Fields<InputActionAsset>& f) { f.Add("maps", &InputActionAsset::maps); }

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(const Json& json, std::string& error) {
    if (!json.is_object()) {
        error = "an input definition must be a JSON object, got " + JsonTypeName(json);
        return nullptr;
    }
    auto asset = std::make_unique<InputActionAsset>();
    const auto name = json.find("name");
    // Checked ahead of the other fields because the name identifies the definition in the error
    // message below.
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) {
        error = "an input definition needs a \"name\"";
        return nullptr;
    }
    asset->name = name->get<std::string>();
    // Declared outside the try block so that the handler can still read where the reading stopped.
    LoadContext ctx;
    try {
        TypeRegistry::ReadFields(TypeRegistry::FieldsOf<InputActionAsset>(), asset.get(), json, ctx,
                                 {"name", "type", "labels"});
    } catch (const FieldError& e) {
        error = "input definition \"" + asset->name + "\": " + (ctx.where.empty() ? "" : ctx.where + ": ") + e.what();
        return nullptr;
    }
    return asset;
}

std::unique_ptr<InputActionAsset> InputActionAsset::FromText(std::string_view text, std::string& error) {
    const Json j = ParseJsonWithin<Json>(text, kContentShape, &error);
    if (j.is_discarded()) {
        // The parser's own message is already in error and gets wrapped into the longer one.
        error = "an input definition is not valid JSON (" + error + ")";
        return nullptr;
    }
    return FromJson(j, error);
}

std::vector<std::string> InputActionAsset::Problems() const {
    std::vector<std::string> out;
    const std::string where = "input definition \"" + name + "\"";
    // A failed insert reveals a duplicate, so three maps of one name give two lines. Empty names
    // are reported separately and never inserted.
    std::set<std::string> mapNames;
    for (const Map& m : maps) {
        if (m.name.empty()) out.push_back(where + " has an action map without a name");
        else if (!mapNames.insert(m.name).second) out.push_back(where + " has two action maps named \"" + m.name + "\"");
        // Starts afresh for each map: two maps may both have a "Jump".
        std::set<std::string> actionNames;
        for (const Action& a : m.actions) {
            const std::string at = where + ", map \"" + m.name + "\", action \"" + a.name + "\"";
            if (a.name.empty()) out.push_back(where + ", map \"" + m.name + "\" has an action without a name");
            else if (!actionNames.insert(a.name).second)
                out.push_back(where + ", map \"" + m.name + "\" has two actions named \"" + a.name + "\"");
            // The type must match exactly, whereas the control paths below are matched without
            // regard to case.
            if (a.type != "Button") out.push_back(at + ": unknown action type \"" + a.type + "\" (use \"Button\")");
            for (const std::string& b : a.bindings)
                if (ControlPath::Resolve(b) < 0) out.push_back(at + ": unknown control path \"" + b + "\"");
        }
    }
    return out;
}

}  // namespace oc

OC_REGISTER_ASSET(oc::InputActionAsset)
