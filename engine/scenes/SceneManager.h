#pragma once
// Scenes by build position and by name. A load replaces the current scene at the end of the
// frame: the old scene's objects are destroyed (those kept with DontDestroyOnLoad survive)
// and the new scene's objects are created. Scenes come from content/scenes/<Name>.json in the
// project's build order, or from builders registered in code.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace oc {

class Engine;
class World;

// The progress of an asynchronous load. progress() climbs to 0.9 while loading and is 1 once
// the new scene is active; isDone() tells the latter.
class AsyncSceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // With false, the load stops at 0.9 until set back to true.
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
    int framesTotal_ = 1;
};

class SceneManager {
public:
    using Builder = std::function<void(World&)>;

    explicit SceneManager(Engine& engine);

    // Adds a scene built by code at a build position (-1: by name only).
    void Register(std::string name, int buildIndex, Builder builder);

    // Queue a load for the end of this frame; false (logged) for an unknown scene.
    bool LoadScene(std::string_view name);
    bool LoadScene(int buildIndex);
    // Starts loading over several frames; null (logged) for an unknown scene.
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncSceneLoad> LoadSceneAsync(int buildIndex);

    const std::string& activeSceneName() const { return activeName_; }
    int activeSceneIndex() const { return activeIndex_; }
    int activeSceneId() const;
    std::string NameOfBuildIndex(int buildIndex) const;
    int BuildIndexOf(std::string_view name) const;
    bool HasScene(std::string_view name) const;

    // Frames an asynchronous load takes (at least 1).
    int asyncLoadFrames = 10;

    // Raised after a scene was made active, with its name.
    Event<const std::string&> sceneLoaded;

    // Called by the engine at the end of the frame; true when a scene was replaced.
    bool ProcessPending();

private:
    struct Entry {
        std::string name;
        int buildIndex = -1;
        Builder builder;
    };
    const Entry* Lookup(std::string_view name) const;
    const Entry* Lookup(int buildIndex) const;
    void Activate(const Entry& e);
    void SyncWithContent() const;

    Engine& engine_;
    mutable std::vector<Entry> entries_;
    mutable bool synced_ = false;
    std::string activeName_;
    int activeIndex_ = -1;
    int nextSceneId_ = 1;
    std::string pending_;
    std::vector<std::pair<std::string, std::shared_ptr<AsyncSceneLoad>>> async_;
};

}  // namespace oc
