#pragma once
// The game's own content as the content check sees it: every template loaded as a prototype in
// one engine, and each scene of the build order built in an engine of its own (built, never
// stepped: creation handlers run, first-frame handlers do not). Scenes are built on first use,
// so checks that read only templates stay cheap.
//
// A test breaks a file by pointing a set at a copy of the content folder with that one file
// changed (see BrokenContent in ContentCheckTest.cpp).

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Engine.h"

namespace oc::test {

class ContentSet {
public:
    struct Template {
        std::string address;  // "Character/Thug"
        std::string file;     // "templates/Character/Thug.json", relative to the content folder
        Object* root = nullptr;
    };
    struct Scene {
        std::string name;  // "City"
        std::string file;  // "scenes/City.json"
        std::unique_ptr<Engine> engine;
        std::vector<Object*> roots;
        bool isMap = false;  // a game stage: it has a stage manager
    };

    // The game's content folder by default.
    explicit ContentSet(std::filesystem::path contentDir = OVERCITY_CONTENT_DIR);
    ~ContentSet();

    // The engine that holds the templates and the data assets.
    Engine& engine() { return *engine_; }
    const std::filesystem::path& contentDir() const { return contentDir_; }

    // Every template in address order, loaded.
    const std::vector<Template>& templates();
    const Template* FindTemplate(const std::string& address);
    // Every scene of the build order, built; maps() only the game stages.
    std::vector<Scene*> scenes();
    std::vector<Scene*> maps();

    // The JSON of a content file (relative path); discarded when unreadable.
    Json ReadJson(const std::string& file) const;

    // The registry's load errors so far (templates, scenes and data), each naming file and field.
    std::vector<std::string> LoadErrors();

private:
    void BuildScene(Scene& scene);

    std::filesystem::path contentDir_;
    std::unique_ptr<Engine> engine_;
    std::vector<Template> templates_;
    bool templatesLoaded_ = false;
    std::vector<std::unique_ptr<Scene>> scenes_;
    bool scenesBuilt_ = false;
};

// Every object of a tree, the root first, inactive ones too, with its path from the root
// ("." for the root, "Body/Arm" below it).
void ForEachObject(Object& root, const std::function<void(Object&, const std::string& path)>& visit);

}  // namespace oc::test
