/*
 * Turns the JSON files of a content folder into objects and data assets. Mount applies the project
 * settings, indexes template and scene files without building them, and loads the data assets in
 * two passes; a template is parsed and built when LoadTemplate first needs it. Templates and scene
 * node lists share one path: BuildNode makes the tree and gathers object references in a
 * LoadContext, then ResolvePending fills them in once the whole tree stands. Building checks tags
 * and layers against the engine's tables, so the project file has to be loaded before content that
 * names them.
 */
#include "engine/assets/Assets.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/ExpectedAllocations.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/JsonShape.h"
#include "engine/physics/Physics.h"

namespace oc {

namespace fs = std::filesystem;

namespace {
// A file that can't be read comes back as a discarded value with the reason in error. Callers test
// is_discarded() and put in their own text when error is empty.
Json ParseFile(const fs::path& file, std::string& error) {
    auto text = ReadWholeFile(file, &error);
    if (!text) return Json(Json::value_t::discarded);
    return ParseJsonWithin<Json>(*text, kContentShape, &error);
}

// The keys BuildNode accepts. A key outside this list is reported but does not stop the node, so a
// new node key has to be added here as well as read there.
const std::vector<std::string> kNodeKeys = {"name", "tag", "layer", "active", "position", "rotation",
                                            "scale", "components", "children", "template", "overrides"};
}  // namespace

// Goes through LoadTemplate, so following a reference can build the named template on the spot,
// even while another one is being built. A context without a registry gives null.
Object* ResolveTemplateRef(LoadContext& ctx, std::string_view address) {
    return ctx.assets ? ctx.assets->LoadTemplate(address) : nullptr;
}

// A plain lookup that loads nothing: an asset is found from the moment AddAsset registers it, even
// if its fields have not been read yet.
DataAsset* FindDataAsset(LoadContext& ctx, std::string_view name) {
    return ctx.assets ? ctx.assets->FindAsset(name) : nullptr;
}

Assets::Assets(Engine& engine) : engine_(engine) {}
// Destroys the data assets, which assets_ owns, so pointers given out by FindAsset and AddAsset
// end here. Template roots are held as plain pointers and are not deleted by this class.
Assets::~Assets() = default;

// An empty where drops the middle part: ("a.json", "root.tag", "expected a string") gives "a.json:
// root.tag: expected a string", and without a place "a.json: expected a string".
void Assets::Error(const std::string& file, const std::string& where, const std::string& what) {
    std::string msg = where.empty() ? file + ": " + what : file + ": " + where + ": " + what;
    Log::Error("{}", msg);
    // The message is moved away here, so logging has to come first.
    errors_.push_back(std::move(msg));
}

// A missing folder or an unusable project file stops the mount. Problems found after that are
// recorded and the result is still true, so callers who care about them look at errors().
bool Assets::Mount(const fs::path& dir) {
    contentDir_ = dir;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        Error(dir.string(), "", "content folder not found");
        return false;
    }
    const fs::path project = dir / "project.json";
    std::string err;
    Json pj = ParseFile(project, err);
    if (pj.is_discarded() || !pj.is_object()) {
        Error(project.string(), "", err.empty() ? "expected a JSON object" : err);
        return false;
    }
    // Has to run before the scene check below, which compares the build list read here with the
    // files found.
    LoadProject(pj, project.string());

    const fs::path tdir = dir / "templates";
    if (fs::is_directory(tdir, ec))
        for (const auto& e : fs::recursive_directory_iterator(tdir, ec)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            // templates/System/PfDataManager.json becomes "System/PfDataManager". generic_string
            // writes forward slashes on Windows too, so an address is the same on each platform.
            std::string address = fs::relative(e.path(), tdir, ec).replace_extension().generic_string();
            // Sets the file alone. A new entry starts with a null root and is read later; an entry
            // that code registered beforehand keeps its root, and LoadTemplate goes on returning
            // that.
            templates_[address].file = e.path();
        }
    const fs::path sdir = dir / "scenes";
    // Scenes are taken from this folder itself, not from subfolders as templates and data are, and
    // are keyed by file name without the extension.
    if (fs::is_directory(sdir, ec))
        for (const auto& e : fs::directory_iterator(sdir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") sceneFiles_[e.path().stem().string()] = e.path();
    // A listed scene without a file is reported but stays in the build list, so the positions of
    // the others do not shift.
    for (const auto& name : buildScenes_)
        if (!sceneFiles_.count(name)) Error(project.string(), "scenes", "no scene file for \"" + name + "\"");

    // Data assets: create all first so that they can name each other, then read the fields.
    std::vector<fs::path> dataFiles;
    const fs::path ddir = dir / "data";
    if (fs::is_directory(ddir, ec))
        for (const auto& e : fs::recursive_directory_iterator(ddir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") dataFiles.push_back(e.path());
    // Directory iteration has no fixed order. Sorting settles which of two assets with the same
    // name is kept, and the load order that LoadAssetsWithLabel follows.
    std::sort(dataFiles.begin(), dataFiles.end());
    std::vector<PendingAsset> toRead;
    for (const auto& f : dataFiles) {
        std::string err;
        Json j = ParseFile(f, err);
        if (j.is_discarded()) Error(f.string(), "", err.empty() ? "expected {\"assets\": [...]}" : err);
        else CreateAssets(j, f.string(), toRead);
    }
    ReadAssetFields(toRead);
    return true;
}

void Assets::LoadDataFromJson(const Json& file, const std::string& sourceName) {
    std::vector<PendingAsset> toRead;
    CreateAssets(file, sourceName, toRead);
    ReadAssetFields(toRead);
}

// The second pass over the assets. Each entry carries its own copy of the JSON, so the parsed
// documents may be gone by now.
void Assets::ReadAssetFields(std::vector<PendingAsset>& toRead) {
    for (auto& [asset, j, file] : toRead) {
        LoadContext ctx;
        ctx.assets = this;
        ctx.where = asset->name;
        const TypeInfo* t = TypeRegistry::Find(asset->typeName());
        // A field error ends the reading of this one asset. It stays registered with whatever
        // values it has by then, and the loop goes on to the next.
        try {
            TypeRegistry::ReadFields(t->fields, asset, j, ctx, {"type", "name", "labels"});
        } catch (const FieldError& e) {
            Error(file, ctx.where, e.what());
        }
        // References to objects wait in ctx.pending for a tree to be searched. A data asset has no
        // tree, so anything left there is an error and is not resolved.
        if (!ctx.pending.empty()) Error(file, asset->name, "data assets cannot hold object paths; use \"@Template/Address\"");
    }
}

// Each section is optional. Layers are named before layerCollisions is read, because the rules
// find their layers by name.
void Assets::LoadProject(const Json& pj, const std::string& file) {
    if (auto it = pj.find("layers"); it != pj.end()) {
        if (!it->is_object()) Error(file, "layers", "expected an object of layer number to name");
        else
            for (auto l = it->begin(); l != it->end(); ++l) {
                int n = -1;
                // A key such as "abc" makes stoi throw; n then stays -1 and the range check below
                // reports it.
                try { n = std::stoi(l.key()); } catch (...) {}
                if (n < 0 || n > 31 || !l.value().is_string()) Error(file, "layers." + l.key(), "expected 0..31 to a name");
                else engine_.layers().SetLayerName(n, l.value().get<std::string>());
            }
    }
    if (auto it = pj.find("tags"); it != pj.end() && it->is_array())
        for (const auto& t : *it)
            if (t.is_string()) engine_.layers().AddTag(t.get<std::string>());
    // "layerCollisions": {"Layer": ["Other", ...]}: the layer meets only the listed layers.
    if (auto it = pj.find("layerCollisions"); it != pj.end()) {
        // Without a physics system the rules are still checked and their errors reported, but
        // nothing is applied.
        Physics* physics = engine_.system<Physics>();
        if (!it->is_object()) Error(file, "layerCollisions", "expected an object of layer name to a list of layer names");
        else
            for (auto l = it->begin(); l != it->end(); ++l) {
                const int layer = engine_.layers().NameToLayer(l.key());
                if (layer < 0 || !l.value().is_array()) {
                    Error(file, "layerCollisions." + l.key(), "expected a known layer with a list of layer names");
                    continue;
                }
                // A rule that names an unknown layer is left out whole: applied, a typo would cut
                // the layer off from everything.
                std::uint32_t meets = 0;
                bool known = true;
                for (const auto& other : l.value()) {
                    const int o = other.is_string() ? engine_.layers().NameToLayer(other.get<std::string>()) : -1;
                    if (o < 0) {
                        Error(file, "layerCollisions." + l.key(), "unknown layer " + other.dump() + "; the rule is left out");
                        known = false;
                    } else {
                        // One bit for each layer met: layers 3 and 5 give 8 + 32 = 40.
                        meets |= 1u << o;
                    }
                }
                // Writes the layer's setting against all 32 layers. With meets = 40, layers 3 and
                // 5 get false (not ignored) and the other 30 get true, the layer itself included
                // unless it is listed. An empty list leaves meets at 0, so everything is ignored.
                if (physics && known)
                    for (int o = 0; o < 32; ++o) physics->IgnoreLayerCollision(layer, o, !(meets & (1u << o)));
            }
    }
    // The order in the file is kept as the build order, and entries that are not strings are
    // passed over silently.
    if (auto it = pj.find("scenes"); it != pj.end() && it->is_array())
        for (const auto& s : *it)
            if (s.is_string()) buildScenes_.push_back(s.get<std::string>());
}

// The first pass: makes and registers the assets, and queues their JSON for ReadAssetFields. A bad
// entry is reported and skipped without losing the rest of the file.
void Assets::CreateAssets(const Json& j, const std::string& file, std::vector<PendingAsset>& toRead) {
    if (!j.is_object() || !j.contains("assets") || !j["assets"].is_array()) {
        Error(file, "", "expected {\"assets\": [...]}");
        return;
    }
    int i = 0;
    for (auto& a : j["assets"]) {
        // The index advances before any check, so rejected entries count too and the number
        // matches the position in the file.
        const std::string where = "assets[" + std::to_string(i++) + "]";
        if (!a.is_object() || !a.contains("type") || !a["type"].is_string() || !a.contains("name") ||
            !a["name"].is_string()) {
            Error(file, where, "an asset needs a \"type\" and a \"name\"");
            continue;
        }
        const TypeInfo* t = TypeRegistry::Find(a["type"].get<std::string>());
        // A registered type without createAsset can't be made as a data asset, and is reported the
        // same way as a name the registry does not know.
        if (!t || !t->createAsset) {
            Error(file, where, "unknown asset type \"" + a["type"].get<std::string>() + "\"");
            continue;
        }
        auto asset = t->createAsset();
        asset->name = a["name"].get<std::string>();
        if (a.contains("labels") && a["labels"].is_array())
            for (const auto& l : a["labels"])
                if (l.is_string()) asset->labels.push_back(l.get<std::string>());
        // Must come before AddAsset, which would point the name at the newcomer. On continue the
        // unique_ptr destroys the second asset.
        if (assetsByName_.count(asset->name)) {
            Error(file, where, "a second asset named \"" + asset->name + "\"; the first is kept");
            continue;
        }
        DataAsset* raw = AddAsset(std::move(asset));
        // The raw pointer stays good while assets_ grows, since growth moves the unique_ptrs and
        // not the assets they own.
        toRead.push_back({raw, a, file});
    }
}

// Takes ownership and indexes the asset under the name it has now, so the name must be set
// beforehand. There is no duplicate check here: a later asset takes over the name in the lookup,
// while the earlier one stays in assets_.
DataAsset* Assets::AddAsset(std::unique_ptr<DataAsset> asset) {
    DataAsset* raw = asset.get();
    assetsByName_[raw->name] = raw;
    assets_.push_back(std::move(asset));
    return raw;
}

DataAsset* Assets::FindAsset(std::string_view name) const {
    auto it = assetsByName_.find(name);
    return it == assetsByName_.end() ? nullptr : it->second;
}

std::vector<DataAsset*> Assets::LoadAssetsWithLabel(std::string_view label) const {
    std::vector<DataAsset*> v;
    for (const auto& a : assets_)
        if (std::find(a->labels.begin(), a->labels.end(), label) != a->labels.end()) v.push_back(a.get());
    return v;
}

// Tells whether the address is known, not whether its file can be loaded: an entry that is unread
// or has failed also counts.
bool Assets::HasTemplate(std::string_view address) const { return templates_.count(address) > 0; }

std::vector<std::string> Assets::TemplateAddresses() const {
    std::vector<std::string> v;
    for (const auto& [k, e] : templates_) v.push_back(k);
    return v;
}

// Replaces what the address held. With root set and labelsKnown true, neither LoadTemplate nor
// LabelsOf goes to a file for it, and an earlier failure is forgotten.
void Assets::AddTemplate(std::string address, Object* root, std::vector<std::string> labels) {
    TemplateEntry& e = templates_[std::move(address)];
    e.root = root;
    e.labels = std::move(labels);
    e.labelsKnown = true;
    e.failed = false;
}

Object* Assets::LoadTemplate(std::string_view address) {
    auto it = templates_.find(address);
    if (it == templates_.end()) {
        Log::Warning("no template at address \"{}\"", address);
        return nullptr;
    }
    // The reference survives the nested loads below, because inserting into a std::map does not
    // move its entries.
    TemplateEntry& e = it->second;
    // A failed entry has a null root, so asking again returns null without reading the file or
    // repeating the error.
    if (e.root || e.failed) return e.root;
    // Reached when a template names itself, directly or through another (A holds B, B holds A),
    // while its tree is still being built. Returning null here ends what would be endless
    // recursion; BuildNode then makes a plain object in that place.
    if (e.loading) {
        Error(e.file.string(), "", "the template contains itself");
        return nullptr;
    }
    // Read once, on the template's first use, which may come in the middle of play.
    ExpectedAllocations reading;
    std::string err;
    Json j = ParseFile(e.file, err);
    if (j.is_discarded() || !j.is_object()) {
        Error(e.file.string(), "", err.empty() ? "expected a JSON object" : err);
        e.failed = true;
        return nullptr;
    }
    e.loading = true;
    Object* root = LoadTemplateFromJson(it->first, j, e.file.string());
    e.loading = false;
    if (!root) e.failed = true;
    return root;
}

// Writes its result into templates_ itself, so it works for an address with no file. Without a
// "root" object it returns null and leaves the entry alone.
Object* Assets::LoadTemplateFromJson(std::string address, const Json& j, const std::string& file) {
    if (!j.contains("root") || !j["root"].is_object()) {
        Error(file, "", "a template needs a \"root\" object");
        return nullptr;
    }
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "root" && it.key() != "labels") Error(file, it.key(), "unknown field");
    LoadContext ctx;
    ctx.assets = this;
    World& world = engine_.world();
    // References are resolved before the matching EndConstruction. A node that pulls in an
    // unloaded template opens a further pair inside this one.
    world.BeginConstruction();
    Json root = j["root"];
    // Works on a copy, as j is const. An unnamed root takes the last part of the address:
    // "System/PfDataManager" gives "PfDataManager". For a root copied from another template, this
    // name replaces the source's.
    if (!root.contains("name")) root["name"] = fs::path(address).filename().string();
    Object* o = BuildNode(root, nullptr, true, ctx, file, "root", true);
    ResolvePending(ctx, {o}, false, file);
    world.EndConstruction(o, nullptr);
    TemplateEntry& e = templates_[address];
    e.root = o;
    // LabelsOf may have filled the list before the template was loaded; without clearing, the
    // labels would be in it twice.
    e.labels.clear();
    if (j.contains("labels") && j["labels"].is_array())
        for (const auto& l : j["labels"])
            if (l.is_string()) e.labels.push_back(l.get<std::string>());
    e.labelsKnown = true;
    return o;
}

const std::vector<std::string>& Assets::LabelsOf(TemplateEntry& e) {
    if (!e.labelsKnown) {
        // Set before reading, so a file that is unreadable or has no labels is looked at once and
        // not on each query.
        e.labelsKnown = true;
        // Every start asks for labels, and most templates have none: a file that does not
        // even spell the key is not parsed (a parse of every template was most of a start).
        const auto text = ReadWholeFile(e.file);
        // A hit in the text may be some deeper key or value; the parse below decides by looking at
        // the top level.
        if (!text || text->find("\"labels\"") == std::string::npos) return e.labels;
        // The error is not asked for here. Loading the template parses the file again and reports
        // it.
        Json j = ParseJsonWithin<Json>(*text, kContentShape, nullptr);
        if (j.is_object() && j.contains("labels") && j["labels"].is_array())
            for (const auto& l : j["labels"])
                if (l.is_string()) e.labels.push_back(l.get<std::string>());
    }
    return e.labels;
}

// Builds just the templates that carry the label; the others have at most their labels read. A
// match that fails to load is left out, so the result holds no nulls.
std::vector<Object*> Assets::LoadTemplatesWithLabel(std::string_view label) {
    std::vector<Object*> v;
    for (auto& [address, e] : templates_) {
        const auto& labels = LabelsOf(e);
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) continue;
        if (Object* o = LoadTemplate(address)) v.push_back(o);
    }
    return v;
}

Object* Assets::Instantiate(std::string_view address, Transform* parent) {
    Object* proto = LoadTemplate(address);
    return proto ? engine_.world().Instantiate(*proto, parent) : nullptr;
}

// Starts from a template copy or a new object, then lays the node's own values over it, adds
// components, applies overrides and recurses into the children. Null comes back just for a node
// that is not an object; other mistakes are reported and leave a usable object. The place in
// messages grows with the depth, as in "root.children[1].components[0]".
Object* Assets::BuildNode(const Json& node, Transform* parent, bool prototype, LoadContext& ctx,
                          const std::string& file, const std::string& where, bool isRoot) {
    World& world = engine_.world();
    if (!node.is_object()) {
        Error(file, where, "expected an object node");
        return nullptr;
    }
    for (auto it = node.begin(); it != node.end(); ++it)
        if (std::find(kNodeKeys.begin(), kNodeKeys.end(), it.key()) == kNodeKeys.end())
            Error(file, where + "." + it.key(), "unknown field");

    Object* o = nullptr;
    if (node.contains("template")) {
        const Json& t = node["template"];
        Object* source = t.is_string() ? LoadTemplate(t.get<std::string>()) : nullptr;
        if (!source) Error(file, where + ".template", "no template " + t.dump());
        else o = world.CloneUnderConstruction(*source, parent, prototype);
    }
    // Also taken when the named template could not be loaded, so the node's components and
    // children still have an object to hang on. A scene root or child needs a name here; a copied
    // node may go without and keep its template's name.
    if (!o) {
        std::string name = node.contains("name") && node["name"].is_string() ? node["name"].get<std::string>() : "";
        if (name.empty() && !isRoot) Error(file, where, "a node needs a \"name\"");
        o = prototype ? world.CreatePrototype(name, parent) : world.CreateObject(name, parent);
    }
    if (node.contains("name") && node["name"].is_string()) o->SetName(node["name"].get<std::string>());
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) Error(file, where + ".tag", "expected a string");
        else {
            // An unknown tag is reported but still set, whereas an unknown layer below leaves the
            // object's layer as it was.
            if (!engine_.layers().IsTag(it->get<std::string>()))
                Error(file, where + ".tag", "unknown tag \"" + it->get<std::string>() + "\" (add it to project.json)");
            o->SetTag(it->get<std::string>());
        }
    }
    if (auto it = node.find("layer"); it != node.end()) {
        // Layers are given by name; a number takes the -1 path and is reported as unknown.
        const int l = it->is_string() ? engine_.layers().NameToLayer(it->get<std::string>()) : -1;
        if (l < 0) Error(file, where + ".layer", "unknown layer " + it->dump() + " (add it to project.json)");
        else o->SetLayer(l);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) Error(file, where + ".active", "expected true or false");
        else o->SetActive(it->get<bool>());
    }
    // The three share one try: a bad position also skips rotation and scale, while a bad scale
    // leaves the first two applied. Each value is read into a local first, so a failed read does
    // not touch the transform.
    try {
        if (auto it = node.find("position"); it != node.end()) {
            Vec3 p;
            ReadFloats(&p[0], 3, *it, "a position");
            o->transform().SetLocalPosition(p);
        }
        if (auto it = node.find("rotation"); it != node.end()) {
            Vec3 r;
            ReadFloats(&r[0], 3, *it, "Euler angles in degrees");
            o->transform().SetLocalEulerAngles(r);
        }
        if (auto it = node.find("scale"); it != node.end()) {
            Vec3 s;
            ReadFloats(&s[0], 3, *it, "a scale");
            o->transform().SetLocalScale(s);
        }
    } catch (const FieldError& e) {
        Error(file, where, e.what());
    }
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) Error(file, where + ".components", "expected an array");
        else
            for (std::size_t i = 0; i < it->size(); ++i) {
                const Json& c = (*it)[i];
                const std::string cw = where + ".components[" + std::to_string(i) + "]";
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                    Error(file, cw, "a component needs a \"type\"");
                    continue;
                }
                const std::string type = c["type"].get<std::string>();
                const TypeInfo* t = TypeRegistry::Find(type);
                if (!t || !t->addComponent) {
                    Error(file, cw, "unknown component type \"" + type + "\"");
                    continue;
                }
                Component* comp = t->addComponent(*o);
                if (auto e = c.find("enabled"); e != c.end()) {
                    if (!e->is_boolean()) Error(file, cw + ".enabled", "expected true or false");
                    else comp->SetEnabled(e->get<bool>());
                }
                // Kept in the context so that the handler below can name the component, as in
                // "root.components[0] (Type)". It is cleared afterwards so the place does not
                // stick to later work.
                ctx.where = cw + " (" + type + ")";
                try {
                    TypeRegistry::ReadFields(t->fields, comp, c, ctx, {"type", "enabled"});
                } catch (const FieldError& e) {
                    Error(file, ctx.where, e.what());
                }
                ctx.where.clear();
            }
    }
    // Fields laid over components the node already has (from its template):
    // "overrides": {"ComponentType": {"field": value}}.
    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_object()) {
            Error(file, where + ".overrides", "expected {\"ComponentType\": {fields}}");
        } else {
            for (auto ov = it->begin(); ov != it->end(); ++ov) {
                const std::string ow = where + ".overrides." + ov.key();
                Component* target = nullptr;
                // Takes the first component whose type name matches exactly; further ones of the
                // same type keep their values.
                for (const auto& c : o->components())
                    if (ov.key() == c->typeName()) {
                        target = c.get();
                        break;
                    }
                const TypeInfo* t = TypeRegistry::Find(ov.key());
                if (!target || !t) {
                    Error(file, ow, "the node has no " + ov.key() + " component to override");
                    continue;
                }
                if (!ov.value().is_object()) {
                    Error(file, ow, "expected an object of fields");
                    continue;
                }
                ctx.where = ow;
                try {
                    TypeRegistry::ReadFields(t->fields, target, ov.value(), ctx);
                } catch (const FieldError& e) {
                    Error(file, ctx.where, e.what());
                }
                ctx.where.clear();
            }
        }
    }
    // Children share ctx, so references from the whole tree are gathered in one list and resolved
    // once from the top. A bad child is reported inside the call and its siblings are still built.
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Error(file, where + ".children", "expected an array");
        else
            for (std::size_t i = 0; i < it->size(); ++i)
                BuildNode((*it)[i], &o->transform(), prototype, ctx, file, where + ".children[" + std::to_string(i) + "]",
                          false);
    }
    return o;
}

// Runs after the whole tree is built, so a field may point to an object that comes later in the
// file. With sceneRoots the first path part picks a root by name; otherwise the whole path is
// searched from roots[0].
void Assets::ResolvePending(LoadContext& ctx, const std::vector<Object*>& roots, bool sceneRoots,
                            const std::string& file) {
    for (auto& p : ctx.pending) {
        Object* target = nullptr;
        if (sceneRoots) {
            const auto slash = p.target.find('/');
            // "Player/Body" has its slash at 6, so first is "Player" and "Body" is searched below
            // that root. Without a slash, substr takes the whole text and the root itself is the
            // target.
            const std::string first = p.target.substr(0, slash);
            for (Object* r : roots)
                if (r && r->name() == first) {
                    target = slash == std::string::npos
                                 ? r
                                 : (r->transform().Find(std::string_view(p.target).substr(slash + 1))
                                        ? &r->transform().Find(std::string_view(p.target).substr(slash + 1))->object()
                                        : nullptr);
                    // Roots may share a name. If the rest of the path is not found under one, the
                    // search goes on to the next root with that name.
                    if (target) break;
                }
        } else if (!roots.empty() && roots[0]) {
            Transform* t = roots[0]->transform().Find(p.target);
            target = t ? &t->object() : nullptr;
        }
        if (!target) {
            Error(file, p.path, "no object at path \"" + p.target + "\"");
            continue;
        }
        // Finding the object is not enough: set returns false when it has no component of the type
        // the field holds.
        if (!p.set(target)) Error(file, p.path, "the object at \"" + p.target + "\" has no component of the field's type");
    }
    ctx.pending.clear();
}

// One context serves the whole list, so an object under one root can refer to another root,
// whatever their order.
std::vector<Object*> Assets::BuildObjects(const Json& nodes, const std::string& file) {
    std::vector<Object*> roots;
    if (!nodes.is_array()) {
        Error(file, "objects", "expected an array of nodes");
        return roots;
    }
    LoadContext ctx;
    ctx.assets = this;
    World& world = engine_.world();
    world.BeginConstruction();
    // A node that is not an object is skipped, but the index still counts it, so messages match
    // the file.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (Object* o = BuildNode(nodes[i], nullptr, false, ctx, file, "objects[" + std::to_string(i) + "]", false))
            roots.push_back(o);
    ResolvePending(ctx, roots, true, file);
    world.EndConstruction(nullptr, nullptr);
    // Left until the references are set and construction is closed, and done for each root in file
    // order.
    for (Object* r : roots) world.RefreshActive(*r);
    return roots;
}

bool Assets::HasSceneFile(std::string_view name) const { return sceneFiles_.count(name) > 0; }

// An unknown name gives an empty path, which callers can test with empty().
fs::path Assets::SceneFile(std::string_view name) const {
    auto it = sceneFiles_.find(name);
    return it == sceneFiles_.end() ? fs::path{} : it->second;
}

}  // namespace oc
