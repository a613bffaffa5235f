#pragma once
// The asset registry: templates by address and data assets by name and label, read from the
// content folder.
//
//   content/project.json            tags, layers and the scene build order
//   content/templates/<address>.json  one template each; its address is its path without
//                                   ".json" ("System/PfDataManager")
//   content/data/**.json            {"assets": [{"type", "name", "labels", ...fields}]}
//   content/scenes/<Name>.json      {"objects": [node, ...]}
//
// A template file is {"labels": [...], "root": node}. A node is
//   {"name", "tag", "layer", "active", "position", "rotation" (Euler degrees), "scale",
//    "components": [{"type": "Class", "enabled": true, ...fields}],
//    "children": [node, ...],
//    "template": "Other/Address",   (optional: the node is a copy of that template, with
//                                    the node's name, pose and flags laid over it and its
//                                    components and children added)
//    "overrides": {"Type": {...}}}  (fields laid over the node's first component of a type,
//                                    typically one its template brought)
// Reference fields name an object by its path: inside a template relative to the root
// ("Body/Arm", "." for the root), inside a scene from a root object ("Player/Body").
//
// Templates load on first use and stay loaded. Every problem (a missing file, an unknown
// component type or field, a wrong value, a dangling reference) is logged as an error naming
// the file and the field, kept in errors(), and the rest of the file still loads.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/TypeRegistry.h"

namespace oc {

class Engine;
class World;

class Assets {
public:
    explicit Assets(Engine& engine);
    ~Assets();

    // Indexes a content folder and loads its project file and data assets. False when the
    // folder or its project file is missing or unreadable.
    bool Mount(const std::filesystem::path& contentDir);
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The root object of the template at address (a prototype: copy it with Instantiate),
    // loading it on first use; null (logged once) when absent.
    Object* LoadTemplate(std::string_view address);
    bool HasTemplate(std::string_view address) const;
    // A copy of the template, created and enabled; null when absent.
    Object* Instantiate(std::string_view address, Transform* parent = nullptr);
    // Every template with the label, in address order.
    std::vector<Object*> LoadTemplatesWithLabel(std::string_view label);
    std::vector<std::string> TemplateAddresses() const;

    DataAsset* FindAsset(std::string_view name) const;
    template <class T>
    T* Find(std::string_view name) const {
        return dynamic_cast<T*>(FindAsset(name));
    }
    // Every data asset with the label, in load order.
    std::vector<DataAsset*> LoadAssetsWithLabel(std::string_view label) const;
    template <class T>
    std::vector<T*> AssetsOfType() const {
        std::vector<T*> v;
        for (const auto& a : assets_)
            if (auto* t = dynamic_cast<T*>(a.get())) v.push_back(t);
        return v;
    }

    // Registers what code builds (tests, generated content).
    void AddTemplate(std::string address, Object* prototypeRoot, std::vector<std::string> labels = {});
    DataAsset* AddAsset(std::unique_ptr<DataAsset> asset);

    // Builds objects from a JSON node list into the world (scenes). Returns the roots, created
    // and enabled. `file` names the source in errors.
    std::vector<Object*> BuildObjects(const Json& nodes, const std::string& file);
    // Reads a template from JSON text under an address (tests, generated content).
    Object* LoadTemplateFromJson(std::string address, const Json& file, const std::string& sourceName);
    // Reads a data file ({"assets": [...]}) as Mount does one (tests, the content fuzzer).
    void LoadDataFromJson(const Json& file, const std::string& sourceName);

    // Scene files by name, and the build order from the project file.
    bool HasSceneFile(std::string_view name) const;
    std::filesystem::path SceneFile(std::string_view name) const;
    const std::vector<std::string>& buildScenes() const { return buildScenes_; }

    const std::vector<std::string>& errors() const { return errors_; }
    void ClearErrors() { errors_.clear(); }

private:
    struct TemplateEntry {
        std::filesystem::path file;
        Object* root = nullptr;
        std::vector<std::string> labels;
        bool loading = false, failed = false, labelsKnown = false;
    };
    void Error(const std::string& file, const std::string& where, const std::string& what);
    Object* BuildNode(const Json& node, Transform* parent, bool prototype, LoadContext& ctx, const std::string& file,
                      const std::string& where, bool isRoot);
    void ResolvePending(LoadContext& ctx, const std::vector<Object*>& roots, bool sceneRoots,
                        const std::string& file);
    struct PendingAsset {
        DataAsset* asset;
        Json json;
        std::string file;
    };
    // The assets a data file declares, made and registered; their fields are read after
    // every file's assets exist, so that they can name each other.
    void CreateAssets(const Json& file, const std::string& sourceName, std::vector<PendingAsset>& toRead);
    void ReadAssetFields(std::vector<PendingAsset>& toRead);
    void LoadProject(const Json& project, const std::string& file);
    const std::vector<std::string>& LabelsOf(TemplateEntry& e);

    Engine& engine_;
    std::filesystem::path contentDir_;
    std::map<std::string, TemplateEntry, std::less<>> templates_;
    std::vector<std::unique_ptr<DataAsset>> assets_;
    std::map<std::string, DataAsset*, std::less<>> assetsByName_;
    std::map<std::string, std::filesystem::path, std::less<>> sceneFiles_;
    std::vector<std::string> buildScenes_;
    std::vector<std::string> errors_;
};

}  // namespace oc
