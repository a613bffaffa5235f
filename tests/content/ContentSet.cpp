/*
 * Loads the game's content on demand and keeps it for the life of the set, so a second call to
 * `templates()` or `scenes()` costs no new load. Templates live in `engine_`, while each scene
 * gets its own engine over the same folder. Building or destroying a scene switches the current
 * engine, so the code here sets the current one before it loads, builds or tears down.
 * `LoadErrors()` forces both loads and merges what the engines' registries reported.
 */
#include "content/ContentSet.h"

#include <algorithm>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "game/core/ExtraStageManager.h"

namespace oc::test {

namespace {

EngineConfig ConfigFor(const std::filesystem::path& dir) {
    EngineConfig c;
    c.contentDir = dir;
    c.stderrLevel = LogLevel::Error;
    return c;
}

}  // namespace

// `contentDir_` is declared before `engine_` and so is set first; the config must read the member,
// as the parameter has already been moved from.
ContentSet::ContentSet(std::filesystem::path contentDir)
    : contentDir_(std::move(contentDir)), engine_(std::make_unique<Engine>(ConfigFor(contentDir_))) {}

ContentSet::~ContentSet() {
    // Each engine is current while it is torn down, as singletons resolve through it.
    for (auto& s : scenes_) {
        s->engine->MakeCurrent();
        s->engine.reset();
    }
    // `engine_` itself goes only after this body, with the members, so it has to be left current
    // here.
    engine_->MakeCurrent();
}

const std::vector<ContentSet::Template>& ContentSet::templates() {
    if (!templatesLoaded_) {
        // Set before the loop, so a folder with no templates also counts as loaded. The vector
        // does not grow afterwards, which keeps the pointers from `FindTemplate()` valid.
        templatesLoaded_ = true;
        engine_->MakeCurrent();
        for (const auto& address : engine_->assets().TemplateAddresses())
            templates_.push_back({address, "templates/" + address + ".json", engine_->assets().LoadTemplate(address)});
    }
    return templates_;
}

const ContentSet::Template* ContentSet::FindTemplate(const std::string& address) {
    for (const auto& t : templates())
        if (t.address == address) return &t;
    return nullptr;
}

std::vector<ContentSet::Scene*> ContentSet::scenes() {
    if (!scenesBuilt_) {
        scenesBuilt_ = true;
        for (const auto& name : engine_->assets().buildScenes()) {
            auto s = std::make_unique<Scene>();
            s->name = name;
            s->file = "scenes/" + name + ".json";
            BuildScene(*s);
            scenes_.push_back(std::move(s));
        }
        // `BuildScene()` leaves the last scene's engine current.
        engine_->MakeCurrent();
    }
    std::vector<Scene*> v;
    for (auto& s : scenes_) v.push_back(s.get());
    return v;
}

std::vector<ContentSet::Scene*> ContentSet::maps() {
    std::vector<Scene*> v;
    for (Scene* s : scenes())
        if (s->isMap) v.push_back(s);
    return v;
}

void ContentSet::BuildScene(Scene& scene) {
    scene.engine = std::make_unique<Engine>(ConfigFor(contentDir_));
    scene.engine->MakeCurrent();
    const Json j = ReadJson(scene.file);
    // Such a scene stays in `scenes()` with an engine but no roots, and `isMap` stays false, so
    // `maps()` leaves it out.
    if (!j.is_object() || !j.contains("objects")) return;  // the registry row reports unreadable files
    scene.roots = scene.engine->assets().BuildObjects(j["objects"], scene.file);
    for (Object* r : scene.roots)
        if (r->GetComponentInChildren<ExtraStageManager>(true)) scene.isMap = true;
}

Json ContentSet::ReadJson(const std::string& file) const {
    std::ifstream in(contentDir_ / file);
    if (!in) return Json(Json::value_t::discarded);
    // With exceptions off, bad JSON gives a discarded value, the same result as a file that does
    // not open, so callers need one test for both.
    return Json::parse(in, nullptr, false);
}

std::vector<std::string> ContentSet::LoadErrors() {
    // Must come before the copy of `errors()`, or template problems would be missing from it.
    templates();
    std::vector<std::string> out = engine_->assets().errors();
    // Scene engines load the templates they use again: report each problem once.
    auto add = [&out](const std::string& e) {
        if (std::find(out.begin(), out.end(), e) == out.end()) out.push_back(e);
    };
    for (Scene* s : scenes()) {
        for (const auto& e : s->engine->assets().errors()) add(e);
        if (ReadJson(s->file).is_discarded()) add(s->file + ": the scene file cannot be read as JSON");
    }
    return out;
}

void ForEachObject(Object& root, const std::function<void(Object&, const std::string&)>& visit) {
    struct Walk {
        const std::function<void(Object&, const std::string&)>& visit;
        void operator()(Object& o, const std::string& path) const {
            visit(o, path);
            for (Transform* c : o.transform().children()) {
                // The root's "." is dropped below it: child Body gets "Body", and its child Arm
                // gets "Body/Arm". Siblings of the same name share a path.
                const std::string& n = c->object().name();
                (*this)(c->object(), path == "." ? n : path + "/" + n);
            }
        }
    };
    Walk{visit}(root, ".");
}

}  // namespace oc::test
