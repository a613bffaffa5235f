/*
 * Keeps one list of known scenes, filled from the project's build order, from registered builders
 * and from scene files found on demand, and swaps the active scene. Load calls check the scene and
 * queue it: one slot for direct loads, a list of countdowns for asynchronous ones. ProcessPending
 * picks at most one per call and hands it to Activate, which destroys the old scene, builds the
 * new one and raises sceneLoaded. The list is filled lazily, so even const lookups may change it.
 */
#include "engine/scenes/SceneManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonShape.h"

namespace oc {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {}

// Does its work once, ahead of the first lookup or registration. Known names are skipped, so a
// name listed twice keeps its first position.
void SceneManager::SyncWithContent() const {
    if (synced_) return;
    synced_ = true;
    const auto& build = engine_.assets().buildScenes();
    for (std::size_t i = 0; i < build.size(); ++i) {
        bool known = false;
        for (const auto& e : entries_) known = known || e.name == build[i];
        if (!known) entries_.push_back({build[i], static_cast<int>(i), nullptr});
    }
}

// A name has one entry: registering it again replaces position and builder, and a builder given
// for a content scene takes the place of its file.
void SceneManager::Register(std::string name, int buildIndex, Builder builder) {
    SyncWithContent();
    for (auto& e : entries_)
        if (e.name == name) {
            e.buildIndex = buildIndex;
            e.builder = std::move(builder);
            return;
        }
    entries_.push_back({std::move(name), buildIndex, std::move(builder)});
}

// The result points into entries_ and is valid only until that vector grows.
const SceneManager::Entry* SceneManager::Lookup(std::string_view name) const {
    SyncWithContent();
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    // A scene file outside the build order gets an entry at -1 without a builder, so Activate
    // reads it from its file.
    if (engine_.assets().HasSceneFile(name)) {
        entries_.push_back({std::string(name), -1, nullptr});
        return &entries_.back();
    }
    return nullptr;
}

const SceneManager::Entry* SceneManager::Lookup(int buildIndex) const {
    SyncWithContent();
    // Scenes known by name only share position -1, so a negative index must match nothing.
    for (const auto& e : entries_)
        if (e.buildIndex == buildIndex && buildIndex >= 0) return &e;
    return nullptr;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
    const Entry* e = Lookup(buildIndex);
    return e ? e->name : std::string{};
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    const Entry* e = Lookup(name);
    return e ? e->buildIndex : -1;
}

bool SceneManager::HasScene(std::string_view name) const { return Lookup(name) != nullptr; }

int SceneManager::activeSceneId() const { return engine_.world().activeSceneId; }

bool SceneManager::LoadScene(std::string_view name) {
    if (!Lookup(name)) {
        Log::Error("no scene named \"{}\" (list it in content/project.json or register it)", name);
        return false;
    }
    // There is a single slot: a second call before ProcessPending replaces the first.
    pending_ = name;
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    const Entry* e = Lookup(buildIndex);
    if (!e) {
        Log::Error("no scene at build position {}", buildIndex);
        return false;
    }
    pending_ = e->name;
    return true;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(std::string_view name) {
    if (!Lookup(name)) {
        Log::Error("no scene named \"{}\" (list it in content/project.json or register it)", name);
        return nullptr;
    }
    auto op = std::make_shared<AsyncSceneLoad>();
    // At least 1, because ProcessPending divides by framesTotal_. The frames are only counted
    // down; the scene is built in one go by Activate.
    op->framesTotal_ = op->framesLeft_ = asyncLoadFrames < 1 ? 1 : asyncLoadFrames;
    async_.emplace_back(std::string(name), op);
    return op;
}

std::shared_ptr<AsyncSceneLoad> SceneManager::LoadSceneAsync(int buildIndex) {
    const Entry* e = Lookup(buildIndex);
    if (!e) {
        Log::Error("no scene at build position {}", buildIndex);
        return nullptr;
    }
    return LoadSceneAsync(e->name);
}

bool SceneManager::ProcessPending() {
    std::shared_ptr<AsyncSceneLoad> finished;
    std::string asyncName;
    for (auto it = async_.begin(); it != async_.end(); ++it) {
        AsyncSceneLoad& op = *it->second;
        if (op.framesLeft_ > 0) --op.framesLeft_;
        // With 10 frames the first call gives 0.09 and the tenth 0.9. A load held back by
        // allowSceneActivation stays there, as framesLeft_ stops at 0.
        op.progress_ = 0.9f * static_cast<float>(op.framesTotal_ - op.framesLeft_) / static_cast<float>(op.framesTotal_);
        if (op.framesLeft_ == 0 && op.allowSceneActivation && !finished) {
            finished = it->second;
            asyncName = it->first;
            // Erasing invalidates the iterator, so the loop must end here; finished keeps the load
            // itself alive.
            async_.erase(it);
            break;
        }
    }
    std::string name;
    // The slot is emptied before Activate runs, so a builder or sceneLoaded handler that calls
    // LoadScene queues its scene for the next call.
    if (!pending_.empty()) name = std::exchange(pending_, {});
    else if (finished) name = asyncName;
    else return false;

    const Entry* e = Lookup(name);
    if (!e) return false;
    Activate(*e);
    if (finished) {
        finished->progress_ = 1;
        finished->done_ = true;
    }
    return true;
}

void SceneManager::Activate(const Entry& entry) {
    const Entry e = entry;  // entries_ may grow while the scene builds
    World& world = engine_.world();
    world.DestroyScene(world.activeSceneId);
    // Id, name and index change before building, so a builder that asks for the active scene gets
    // the new one.
    world.activeSceneId = nextSceneId_++;
    activeName_ = e.name;
    activeIndex_ = e.buildIndex;
    if (e.builder) {
        e.builder(world);
    } else {
        const auto file = engine_.assets().SceneFile(e.name);
        std::string error;
        auto text = ReadWholeFile(file, &error);
        // An unread file also becomes a discarded value, so one test below catches both cases.
        // After a failure the new scene stays active without objects from the file.
        Json j = text ? ParseJsonWithin<Json>(*text, kContentShape, &error) : Json(Json::value_t::discarded);
        if (j.is_discarded() || !j.is_object() || !j.contains("objects")) {
            Log::Error("{}: {}", file.string(),
                       text && !j.is_discarded() ? std::string("expected {\"objects\": [...]}") : error);
        } else {
            engine_.assets().BuildObjects(j["objects"], file.string());
        }
    }
    sceneLoaded.Raise(activeName_);
}

}  // namespace oc
