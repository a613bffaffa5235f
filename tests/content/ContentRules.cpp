/*
 * Checks the game's content against a table of rules, each a function that reads a ContentSet and
 * adds a finding for whatever breaks it; a check that adds nothing has held. Some checks read the
 * loaded templates as authored, some query the worlds of the maps, and the lock-on check runs a
 * live copy for a frame. Templates and scenes live in different engines, so objects are matched
 * across them by name, not by pointer. The table at the end ties each check to the name by which
 * callers find it. File and field texts are part of the contract, because the tests on broken
 * copies search for them.
 */
#include "content/ContentRules.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/CharacterModelInfo.h"
#include "game/core/DestroyGameObject.h"
#include "game/core/ExtraCollectible.h"
#include "game/core/WeaponSkinItem.h"
#include "game/player/ITargetable.h"
#include "game/population/AIContoller.h"
#include "game/population/CreateAI.h"
#include "game/population/ExtraEnemyControl.h"
#include "game/population/LawEnforcer.h"
#include "game/progression/ShopItemUI.h"
#include "game/quests/DailyQuestUI.h"
#include "game/quests/QuestLine.h"
#include "game/quests/QuestManager.h"
#include "game/quests/QuestType.h"
#include "game/vehicles/AIVehicle.h"
#include "game/vehicles/ExtraVehicleControl.h"
#include "game/vehicles/Node.h"
#include "game/vehicles/VehicleDriverLink.h"
#include "game/vehicles/VehicleStatus.h"
#include "game/world_events/HealNotification.h"
#include "platform/character/Inventory.h"
#include "platform/character/ItemDatabase.h"
#include "platform/character/PickUpTrigger.h"

namespace oc::test {

namespace {

// The layer both target selectors lock: the detector drops other lock-on points and the
// cross-hair stops tracking them.
constexpr const char* kLockLayer = "Enemy";
// The half-width of the widest traffic vehicle: a lane reaches this far past the farthest lane
// offset a driver may take.
constexpr float kTrafficHalfWidth = 1.0f;
// The tag of map borders (hook and climb treat it as the edge of the world).
constexpr const char* kBorderTag = "Border";

// The path "." stands for the root object and is left out: "." gives "AIVehicle.horn", while
// "Body/Seat" gives "Body/Seat/AIVehicle.horn".
std::string Field(const std::string& path, const std::string& component, const std::string& field) {
    return (path == "." ? std::string() : path + "/") + component + "." + field;
}

// Every object of every template, with the template it belongs to.
void ForEachTemplateObject(ContentSet& c, const std::function<void(const ContentSet::Template&, Object&,
                                                                   const std::string&)>& visit) {
    // A template that didn't load has a null root. It is passed over here, as RegistryLoads
    // already reports it.
    for (const auto& t : c.templates())
        if (t.root) ForEachObject(*t.root, [&](Object& o, const std::string& path) { visit(t, o, path); });
}

// Every object of every scene, its path starting at the scene's root object.
void ForEachSceneObject(ContentSet::Scene& s, const std::function<void(Object&, const std::string&)>& visit) {
    // A scene has several roots, so the root's name goes in front: under "Quests", the path "."
    // becomes "Quests" and "A/B" becomes "Quests/A/B".
    for (Object* r : s.roots)
        ForEachObject(*r, [&](Object& o, const std::string& path) { visit(o, path == "." ? r->name() : r->name() + "/" + path); });
}

// --- rows ---

void RegistryLoads(ContentSet& c, ContentFindings& out) {
    // With no templates the loops of the other checks would have nothing to visit and would hold
    // without proving anything, so an empty set is a finding in itself.
    if (c.templates().empty()) out.Add("templates", "", "no template found: is the content folder mounted?");
    for (const auto& t : c.templates())
        if (!t.root) out.Add(t.file, "", "the template does not load");
    // Covers scenes that the project lists but that have no file, which would otherwise show up
    // only when the game tries to load them.
    for (const auto& name : c.engine().assets().buildScenes())
        if (!c.engine().assets().HasSceneFile(name)) out.Add("project.json", "scenes", "no scene file for \"" + name + "\"");
    for (const auto& e : c.LoadErrors()) {
        // The registry's messages read "file: field: what" with an absolute or relative file.
        std::string text = e;
        // Cutting the content folder off the front leaves a path such as
        // "templates/Character/Thug.json", the form the other findings use. rfind with position 0
        // matches only at the start of the text.
        const std::string root = c.contentDir().string() + "/";
        if (text.rfind(root, 0) == 0) text = text.substr(root.size());
        // Splits at the first and the last separator: "a.json: root.healt: unknown" gives the file
        // "a.json", the field "root.healt" and the message "unknown". With one separator the field
        // stays empty, and with none the whole text stands as the file. Any further ": " in
        // between ends up in the field.
        const auto first = text.find(": "), last = text.rfind(": ");
        if (first == std::string::npos) out.Add(text, "", "load error");
        else if (first == last) out.Add(text.substr(0, first), "", text.substr(first + 2));
        else out.Add(text.substr(0, first), text.substr(first + 2, last - first - 2), text.substr(last + 2));
    }
}

// An empty icon or equipment counts as "has none" and passes; only a name that leads nowhere is
// reported.
void ItemReferencesExist(ContentSet& c, ContentFindings& out) {
    Assets& assets = c.engine().assets();
    // Goes through each database asset, whereas ItemsExist looks at the default one alone.
    for (const ItemDatabase* db : assets.AssetsOfType<ItemDatabase>())
        for (std::size_t i = 0; i < db->items.size(); ++i) {
            const ItemInfo& item = db->items[i];
            const std::string where = fmt::format("{}.items[{}]", db->name, i);
            if (!item.icon.empty() && !assets.Find<Sprite>(item.icon))
                out.Add("data (ItemDatabase)", where + ".icon", "no sprite named \"" + item.icon + "\"");
            if (!item.equipment.empty() && !assets.HasTemplate(item.equipment))
                out.Add("data (ItemDatabase)", where + ".equipment", "no template at \"" + item.equipment + "\"");
        }
}

void PicturesExist(ContentSet& c, ContentFindings& out) {
    Assets& assets = c.engine().assets();
    // Unlike an item's icon, a picture is required here: an empty name fails just as an unknown
    // one does.
    auto sprite = [&](const std::string& name) { return !name.empty() && assets.Find<Sprite>(name); };
    for (const WeaponSkinItem* skin : assets.AssetsOfType<WeaponSkinItem>()) {
        if (!sprite(skin->UIDisplay))
            out.Add("data (WeaponSkinItem)", skin->name + ".UIDisplay", "no sprite named \"" + skin->UIDisplay + "\"");
        if (!sprite(skin->itemInfo.display))
            out.Add("data (WeaponSkinItem)", skin->name + ".itemInfo.display", "no sprite named \"" + skin->itemInfo.display + "\"");
        // The texture is optional, so an empty name passes.
        if (!skin->texture.empty() && !assets.Find<Texture>(skin->texture))
            out.Add("data (WeaponSkinItem)", skin->name + ".texture", "no texture named \"" + skin->texture + "\"");
    }
    ForEachTemplateObject(c, [&](const ContentSet::Template& t, Object& o, const std::string& path) {
        // The model's picture is looked at only when the object has a CharacterModelInfo; the &&
        // keeps the null pointer from being read.
        if (auto* model = o.GetComponent<CharacterModelInfo>(); model && !sprite(model->itemInfo.display))
            out.Add(t.file, Field(path, "CharacterModelInfo", "itemInfo.display"),
                    "no sprite named \"" + model->itemInfo.display + "\"");
    });
}

// Starts from the templates' root objects but judges a running copy, since the lock-on point is
// known only after the component's first frame. The template's engine is made current before its
// copy is created and stepped, because each scene brings an engine of its own.
void LockOnPointsOnTheLockedLayer(ContentSet& c, ContentFindings& out) {
    Engine& e = c.engine();
    const int lockLayer = e.layers().NameToLayer(kLockLayer);
    for (const auto& t : c.templates()) {
        // A targetable on another layer and without the tag isn't meant to be locked, so its
        // lock-on point may lie on any layer.
        if (!t.root || !t.root->GetComponent<ITargetable>()) continue;
        // Meant to be locked: on the enemies' layer or tagged as one.
        if (t.root->layer() != lockLayer && !t.root->CompareTag(kLockLayer)) continue;
        // A live copy answers as the game would: its component finds the point at its first frame.
        e.MakeCurrent();
        Object* copy = e.world().Instantiate(*t.root);
        // One frame of a thirtieth of a second is enough for the copy to find its point. The step
        // advances the whole world, which is why each copy is removed before the next template's
        // turn.
        e.Step(1.0 / 30);
        auto* target = copy ? copy->GetComponent<ITargetable>() : nullptr;
        // A target that returns no point gives no finding; the rule concerns only the layer of a
        // point that exists.
        Transform* point = target ? target->LockOnPoint() : nullptr;
        if (point && point->object().layer() != lockLayer) {
            // Built from the point upwards, each parent's name going in front: "LockOnPoint", then
            // "Hips/LockOnPoint", until the copy's own transform is reached.
            std::string path = ".";
            for (const Transform* p = point; p && p != &copy->transform(); p = p->parent())
                path = path == "." ? p->object().name() : p->object().name() + "/" + path;
            out.Add(t.file, path + ".layer",
                    fmt::format("the lock-on point is on layer \"{}\"; the target detector and the cross-hair lock "
                                "only points on \"{}\"",
                                e.layers().LayerToName(point->object().layer()), kLockLayer));
        }
        // The frame just run may already have begun to destroy the copy, so it is removed only if
        // it isn't on its way out.
        if (copy && !copy->isDestroying()) e.world().DestroyImmediate(copy);
    }
}

// Works in two passes over the templates: the first collects the kinds of drop that exist, the
// second checks the references, drop tables among them. A drop table may name a kind whose
// template comes later in the list, so the passes can't be merged.
void ItemsExist(ContentSet& c, ContentFindings& out) {
    const ItemDatabase* db = ItemDatabase::Default(c.engine());
    if (!db) {
        out.Add("data/character/items.json", "ItemDatabase", "the item database is missing");
        // Without a database each reference would fail as well, so the one finding stands for them
        // all.
        return;
    }
    auto known = [db](int id) { return db->Find(id) != nullptr; };
    // Drop kinds that some collectible template gives (the registry files them by drop type).
    std::set<ExtraCollectible::DropType> dropKinds;
    for (const auto& t : c.templates()) {
        if (!t.root) continue;
        if (auto* col = t.root->GetComponent<ExtraCollectible>()) {
            // The kind is recorded before the pick-up itself is checked, so a faulty pick-up gives
            // one finding of its own and not another for each drop table that names its kind.
            dropKinds.insert(col->type);
            auto* trigger = t.root->GetComponent<PickUpTrigger>();
            const bool givesItem = col->type == ExtraCollectible::DropType::Ammo || col->type == ExtraCollectible::DropType::Weapon;
            // Here a negative item id is an error, because these two kinds exist to give an item.
            // A template with no trigger at all is reported as item -1.
            if (givesItem && (!trigger || !known(trigger->itemId)))
                out.Add(t.file, "PickUpTrigger.itemId",
                        fmt::format("an ammunition or weapon pick-up must give an item of the database; item {} "
                                    "does not exist",
                                    trigger ? trigger->itemId : -1));
        }
    }
    // Shared by templates and scenes, so that an object placed directly in a scene meets the same
    // rules as one in a template.
    auto checkObject = [&](const std::string& file, Object& o, const std::string& path) {
        // A negative id on any other pick-up means that it gives no item, and it passes.
        if (auto* p = o.GetComponent<PickUpTrigger>(); p && p->itemId >= 0 && !known(p->itemId))
            out.Add(file, Field(path, "PickUpTrigger", "itemId"), fmt::format("no item {} in the database", p->itemId));
        // A shop article has no such exception: it has to sell something, so a negative id must be
        // in the database like any other.
        if (auto* s = o.GetComponent<ShopItemUI>(); s && !known(s->itemID))
            out.Add(file, Field(path, "ShopItemUI", "itemID"), fmt::format("no item {} in the database", s->itemID));
        // The index goes into the field, as in "HealNotification.weaponOptions[2]", so that a
        // maintainer finds the entry in a long list.
        if (auto* h = o.GetComponent<HealNotification>())
            for (std::size_t i = 0; i < h->weaponOptions.size(); ++i)
                if (!known(h->weaponOptions[i]))
                    out.Add(file, Field(path, "HealNotification", fmt::format("weaponOptions[{}]", i)),
                            fmt::format("no item {} in the database", h->weaponOptions[i]));
        if (auto* inv = o.GetComponent<Inventory>())
            for (std::size_t i = 0; i < inv->startItems.size(); ++i)
                if (!known(inv->startItems[i].id))
                    out.Add(file, Field(path, "Inventory", fmt::format("startItems[{}].id", i)),
                            fmt::format("no item {} in the database", inv->startItems[i].id));
        // A drop table names kinds, not items, so it is compared with what the first pass
        // collected and not with the database.
        if (auto* enemy = o.GetComponent<ExtraEnemyControl>())
            for (std::size_t i = 0; i < enemy->dropTable.items.size(); ++i) {
                const auto kind = enemy->dropTable.items[i].item;
                if (!dropKinds.count(kind))
                    out.Add(file, Field(path, "ExtraEnemyControl", fmt::format("dropTable.items[{}].item", i)),
                            fmt::format("no collectible template gives drop type {}", static_cast<int>(kind)));
            }
    };
    ForEachTemplateObject(c, [&](const ContentSet::Template& t, Object& o, const std::string& path) { checkObject(t.file, o, path); });
    for (ContentSet::Scene* s : c.scenes())
        ForEachSceneObject(*s, [&](Object& o, const std::string& path) { checkObject(s->file, o, path); });
    // The database is checked against itself too: a weapon's ammunition must be an item of it. A
    // negative id means that the item uses none.
    for (std::size_t i = 0; i < db->items.size(); ++i)
        if (db->items[i].ammoItemId >= 0 && !known(db->items[i].ammoItemId))
            out.Add("data/character/items.json", fmt::format("items[{}].ammoItemId", i),
                    fmt::format("no item {} in the database", db->items[i].ammoItemId));
}

// A template counts as a spawned character when its root carries ExtraEnemyControl; the same
// component on a child isn't considered.
void SpawnedCharactersHaveRecyclers(ContentSet& c, ContentFindings& out) {
    for (const auto& t : c.templates()) {
        if (!t.root || !t.root->GetComponent<ExtraEnemyControl>()) continue;
        auto* recycler = t.root->GetComponent<DestroyGameObject>();
        if (!recycler) {
            out.Add(t.file, "DestroyGameObject",
                    "a spawned character needs the population recycler, or it never leaves and fills the cap");
            // The next test reads the recycler, so a template without one has to be left here.
            continue;
        }
        if (!recycler->myBody)
            out.Add(t.file, "DestroyGameObject.myBody",
                    "the recycler needs the body renderer, or it recycles the character in plain sight");
    }
}

// Only a root that carries AIVehicle is judged. The ray start must be an object of its own and lie
// within the height of the vehicle's box.
void VehiclesHaveRayStarts(ContentSet& c, ContentFindings& out) {
    for (const auto& t : c.templates()) {
        if (!t.root) continue;
        auto* driver = t.root->GetComponent<AIVehicle>();
        if (!driver) continue;
        Object* start = driver->raycastPoint.get();
        // A ray start set to the vehicle's root is treated like a missing one, as both put the
        // rays at the base.
        if (!start || start == t.root) {
            out.Add(t.file, "AIVehicle.raycastPoint",
                    "the traffic driver's rays start at the vehicle's base, below other vehicles; set the ray start "
                    "at the front, at body height");
            continue;
        }
        // At body height: inside the height of the vehicle's own box.
        const Vec3 local = t.root->transform().InverseTransformPoint(start->transform().position());
        // The ray start was brought into the vehicle's local space, where the box's centre and
        // size are given too, so the heights compare directly. Without a box there is nothing to
        // compare with, and the height goes unchecked.
        if (auto* box = t.root->GetComponent<BoxCollider>()) {
            // A centre at 0.8 m and a height of 1.2 m give a bottom of 0.2 and a top of 1.4.
            const float bottom = box->center.y - box->size.y * 0.5f, top = box->center.y + box->size.y * 0.5f;
            // The start must be at least 0.2 m above the bottom, which in that example allows 0.4
            // to 1.4 m.
            if (local.y < bottom + 0.2f || local.y > top)
                out.Add(t.file, "AIVehicle.raycastPoint",
                        fmt::format("the ray start is {:.2f} m up; other vehicles' boxes span {:.2f} to {:.2f} m", local.y,
                                    bottom, top));
        }
    }
}

// First collects what the maps can place, then holds those templates to the spawner's distance. A
// vehicle template that no map places is left alone.
void TrafficOutlivesItsSpawn(ContentSet& c, ContentFindings& out) {
    // Templates the spawner and the police place on the road network.
    std::set<const Object*> placed;
    for (ContentSet::Scene* s : c.maps()) {
        // Empty entries of the registry's list are passed over, since there is no template behind
        // them to judge.
        for (auto* registry : s->engine->world().FindObjectsOfType<AIContoller>(true))
            for (const auto& item : registry->vehiclesPrefabs.items)
                if (item.item) placed.insert(item.item.get());
        // Police vehicles come from a separate component and not from the registry's list, so
        // leaving out this loop would leave them unchecked.
        for (auto* law : s->engine->world().FindObjectsOfType<LawEnforcer>(true))
            if (law->policeVehiclePf) placed.insert(law->policeVehiclePf.get());
    }
    // Each scene engine loads its own copy of a template: compare by name.
    std::set<std::string> names;
    // The pointers gathered above belong to the scenes' engines and can't equal a root in
    // c.templates(), so the link between the two is the root object's name. Renaming a root on one
    // side only would drop the vehicle from this check.
    for (const Object* o : placed) names.insert(o->name());
    for (const auto& t : c.templates()) {
        if (!t.root || !names.count(t.root->name())) continue;
        auto* recycler = t.root->GetComponent<DestroyGameObject>();
        if (!recycler) {
            out.Add(t.file, "DestroyGameObject", "traffic needs the population recycler");
            continue;
        }
        // Equality fails too: the recycling distance has to be greater than the farthest distance
        // the spawner uses, or a vehicle placed at that limit is gone at once.
        if (recycler->clearDistance <= CreateAI::kNodeMaxDistance)
            out.Add(t.file, "DestroyGameObject.clearDistance",
                    fmt::format("{:.0f} m: the spawner places traffic up to {:.0f} m from the player, where the recycler "
                                "would take it back at once",
                                recycler->clearDistance, CreateAI::kNodeMaxDistance));
    }
}

void VehiclesHaveHorns(ContentSet& c, ContentFindings& out) {
    for (const auto& t : c.templates()) {
        // A template that didn't load and one without a driver both end up as null and are skipped
        // together.
        auto* driver = t.root ? t.root->GetComponent<AIVehicle>() : nullptr;
        if (!driver) continue;
        // The missing source and the source without a clip get separate messages, since each is
        // mended in a different place; the clip is read only once the source is known to exist.
        if (!driver->horn) out.Add(t.file, "AIVehicle.horn", "a stuck driver honks before it backs up; give it an audio source");
        else if (!driver->horn->clip) out.Add(t.file, "AIVehicle.horn", "the horn's audio source has no clip");
    }
}

// Whether p lies within reach of the segment a-b, measured on the ground.
bool NearSegment(const Vec3& p, const Vec3& a, const Vec3& b, float reach) {
    // Height is dropped by taking x and z only, so a slope or a raised node doesn't add to the
    // distance.
    const Vec2 q(p.x, p.z), u(a.x, a.z), v(b.x, b.z);
    const Vec2 d = v - u;
    const float len2 = glm::dot(d, d);
    // The position of the nearest point along the segment, held between 0 and 1 so that the reach
    // ends in a round cap. From (0,0) to (0,10), the point (3,12) gives 1.2, held to 1, so the
    // distance is measured to (0,10) and comes to about 3.6. Two nodes on the same spot would
    // divide by zero, so s stays 0 and the distance to a counts.
    const float s = len2 > 1e-6f ? std::clamp(glm::dot(q - u, d) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(q, u + d * s) < reach;
}

// Compares the footprint of each parked vehicle with each link between road nodes. Only root
// objects of the scene are looked at, so a vehicle nested under another object isn't covered.
void ParkedVehiclesOffTheLanes(ContentSet& c, ContentFindings& out) {
    for (ContentSet::Scene* s : c.maps()) {
        std::vector<Node*> nodes = s->engine->world().FindObjectsOfType<Node>(true);
        for (Object* r : s->roots) {
            auto* vehicle = r->GetComponent<ExtraVehicleControl>();
            auto* link = r->GetComponent<VehicleDriverLink>();
            // A vehicle that starts with an AI driver belongs in the lanes and is left out. One
            // without a driver link counts as parked.
            if (!vehicle || (link && link->startStatus == static_cast<int>(VehicleStatus::AI))) continue;
            // The footprint: corners, edge middles and centre of the vehicle's box.
            std::vector<Vec3> points;
            if (auto* box = r->GetComponent<BoxCollider>()) {
                // Three positions across and three along make nine points. They pass through the
                // vehicle's transform, so a vehicle parked at an angle is measured as it stands.
                for (float x : {-0.5f, 0.0f, 0.5f})
                    for (float z : {-0.5f, 0.0f, 0.5f})
                        points.push_back(r->transform().TransformPoint(box->center + Vec3(x * box->size.x, 0, z * box->size.z)));
            } else {
                // Without a box only the origin can be tested, which ignores the vehicle's own
                // size.
                points.push_back(r->transform().position());
            }
            // Holds for the whole vehicle: after the first lane it is found in, the remaining
            // links are skipped, so a vehicle gets at most one finding.
            bool inLane = false;
            for (Node* n : nodes)
                for (Node* next : {n->nextNode.get(), n->previousNode.get()}) {
                    // A missing neighbour marks the end of a road. Links between two junctions are
                    // left out because neither end has a lane width to go by.
                    if (inLane || !next || (n->IsJunction() && next->IsJunction())) continue;
                    // Drivers take their lane offset from the ordinary nodes, never from a junction.
                    const float width = n->IsJunction() ? next->widthDistance
                                        : next->IsJunction() ? n->widthDistance
                                                             : std::max(n->widthDistance, next->widthDistance);
                    // Ordinary nodes with widths of 2.5 and 3 give a reach of 3 + 1 = 4 m from the
                    // centre line. With a junction at one end, the other end's width is used
                    // alone.
                    const float reach = width + kTrafficHalfWidth;
                    const Vec3 a = n->transform().position(), b = next->transform().position();
                    // One point of the footprint within reach is enough to put the vehicle in the
                    // lane.
                    if (std::none_of(points.begin(), points.end(), [&](const Vec3& p) { return NearSegment(p, a, b, reach); }))
                        continue;
                    inLane = true;
                    // The road's name comes from the ordinary node of the link, the same one that
                    // supplies the width beside a junction.
                    out.Add(s->file, r->name() + ".position",
                            fmt::format("the parked vehicle stands in the driving lanes of road \"{}\" (traffic keeps "
                                        "within {:.1f} m of its centre line); park it at the kerb",
                                        n->IsJunction() ? next->parentPath : n->parentPath, reach));
                }
        }
    }
}

// Takes the rectangle around all ground colliders and asks for a wall at each of its four sides.
// Gaps inside that rectangle aren't looked at, and a map with several pieces of ground is treated
// as one.
void MapsHaveBorders(ContentSet& c, ContentFindings& out) {
    for (ContentSet::Scene* s : c.maps()) {
        // The walkable extent: every ground collider of the map.
        const int ground = s->engine->layers().NameToLayer("Ground");
        bool any = false;
        // The limits start inside out, so the first ground box replaces both of them.
        Vec3 lo(1e9f), hi(-1e9f);
        for (auto* box : s->engine->world().FindObjectsOfType<BoxCollider>(true)) {
            // A trigger stops nobody from falling, so it isn't counted as ground.
            if (box->object().layer() != ground || box->isTrigger) continue;
            const Vec3 p = box->transform().TransformPoint(box->center);
            // The half-extents take the scale into account but not the rotation, so the result
            // holds for boxes that lie along the world's axes. The same goes for the walls below.
            const Vec3 h = box->size * 0.5f * box->transform().lossyScale();
            lo = glm::min(lo, p - h);
            hi = glm::max(hi, p + h);
            any = true;
        }
        if (!any) {
            out.Add(s->file, "objects", "the map has no ground");
            // Without ground the limits would still be at their starting values, and the edge
            // tests would compare walls with those.
            continue;
        }
        // Each of the four edges needs a solid border wall that spans it.
        std::vector<BoxCollider*> borders;
        // Only a collider on the tagged object itself counts; a border object without one, or with
        // a trigger, is no wall.
        for (Object* o : s->engine->world().FindObjectsWithTag(kBorderTag))
            if (auto* b = o->GetComponent<BoxCollider>(); b && !b->isTrigger) borders.push_back(b);
        // For ground from x -100 to 100, the west edge is axis 0 with the value -100 and the sign
        // -1, and the east edge is axis 0 with 100 and 1. The sign lets one set of tests serve
        // opposite sides.
        struct Edge {
            const char* name;
            int axis;       // 0: an edge along z at x = value; 2: along x at z = value
            float value;
            float sign;     // outwards
        } edges[] = {{"west", 0, lo.x, -1}, {"east", 0, hi.x, 1}, {"south", 2, lo.z, -1}, {"north", 2, hi.z, 1}};
        for (const Edge& edge : edges) {
            // The wall has to run along the other horizontal axis: a west or east edge is spanned
            // in z, a south or north edge in x.
            const int along = edge.axis == 0 ? 2 : 0;
            const float from = along == 0 ? lo.x : lo.z, to = along == 0 ? hi.x : hi.z;
            bool covered = false;
            for (BoxCollider* b : borders) {
                const Vec3 p = b->transform().TransformPoint(b->center);
                const Vec3 h = b->size * 0.5f * b->transform().lossyScale();
                // Stands at the edge (on the ground, within a few metres of it), tall enough to stop a
                // jump, and spans the whole edge.
                const float inner = edge.sign > 0 ? p[edge.axis] - h[edge.axis] : p[edge.axis] + h[edge.axis];
                // The inner face may lie up to 5 m beyond the edge, or on the near side of it. For
                // an east edge at 100, an inner face at 99 or 104 passes and one at 106 doesn't.
                const bool atEdge = std::abs(inner - edge.value) < 5 || (edge.sign > 0 ? inner < edge.value : inner > edge.value);
                // The outer face has to reach the edge, which rejects a wall that stands wholly
                // inside the ground: one from 40 to 50 fails against an edge at 100. The 0.01
                // absorbs rounding.
                const bool outside = edge.sign > 0 ? p[edge.axis] + h[edge.axis] >= edge.value - 0.01f
                                                   : p[edge.axis] - h[edge.axis] <= edge.value + 0.01f;
                // A single wall has to cover the whole length; two walls that each cover half
                // don't add up here.
                const bool spans = p[along] - h[along] <= from + 0.01f && p[along] + h[along] >= to - 0.01f;
                // Compares the wall's top with a world height of 4, not with the height of the
                // ground beside it.
                const bool tall = p.y + h.y >= 4;
                if (atEdge && outside && spans && tall) covered = true;
            }
            if (!covered)
                out.Add(s->file, "objects",
                        fmt::format("the {} edge of the ground ({} = {:.0f} m) has no solid wall tagged \"{}\" along its "
                                    "whole length; drivers and walkers fall off the map",
                                    edge.name, edge.axis == 0 ? "x" : "z", edge.value, kBorderTag));
        }
    }
}

// The quest lines of a map's pool, by category.
std::map<QuestType, int> PoolOf(ContentSet::Scene& s, int* total = nullptr) {
    // Only lines with a QuestManager above them belong to the pool. A category enters the result
    // with its first line, so count() on it tells whether the map has one. The total is optional
    // and is written only if the caller passes a pointer.
    std::map<QuestType, int> v;
    int n = 0;
    for (auto* line : s.engine->world().FindObjectsOfType<QuestLine>(true))
        if (line->GetComponentInParent<QuestManager>(true)) {
            ++v[line->type];
            ++n;
        }
    if (total) *total = n;
    return v;
}

// What the offer screen draws from: every mission category.
constexpr QuestType kOfferCategories[] = {QuestType::Race, QuestType::Heist, QuestType::Fight, QuestType::Boss};

// Judges each map by itself: a category that another map offers doesn't help, unlike in
// DailyQuestsReachable.
void QuestPoolsFull(ContentSet& c, ContentFindings& out) {
    for (ContentSet::Scene* s : c.maps()) {
        int total = 0;
        const auto pool = PoolOf(*s, &total);
        if (total < 2)
            out.Add(s->file, "QuestManager (quest lines)",
                    fmt::format("the pool holds {} line(s); the two offer cards need at least two", total));
        // Runs even when the pool was already too small, so a map without any line gets five
        // findings, one for the number and one for each of the four categories.
        for (QuestType t : kOfferCategories)
            if (!pool.count(t))
                out.Add(s->file, "QuestManager (quest lines)",
                        fmt::format("the pool has no {} line; the offer screen draws every category", QuestTypeName(t)));
    }
}

// Collects the categories of all maps first, because a daily quest may be done on any of them, and
// then checks each daily quest against that collection.
void DailyQuestsReachable(ContentSet& c, ContentFindings& out) {
    // Counters that finished lines raise, and the categories they need.
    static const std::map<std::string, std::optional<QuestType>> kMissionStats = {
        {"QUEST_COMPLETED", std::nullopt},
        {"RACE_COMPLETED", QuestType::Race},
        {"HEIST_COMPLETED", QuestType::Heist},
        {"FIGHT_COMPLETED", QuestType::Fight},
    };
    std::set<QuestType> authored;
    int lines = 0;
    for (ContentSet::Scene* s : c.maps()) {
        int n = 0;
        // Only the categories are kept. PoolOf also writes the map's number of lines to n, which
        // is added once the loop is done.
        for (const auto& [type, count] : PoolOf(*s, &n)) authored.insert(type);
        lines += n;
    }
    auto checkObject = [&](const std::string& file, Object& o, const std::string& path) {
        auto* ui = o.GetComponent<DailyQuestUI>();
        if (!ui) return;
        for (std::size_t i = 0; i < ui->persistentQuestData.size(); ++i) {
            const auto& q = ui->persistentQuestData[i];
            auto it = kMissionStats.find(q.trackingStat);
            // A counter that isn't in the map above doesn't depend on authored lines, so this rule
            // has nothing to say about it.
            if (it == kMissionStats.end()) continue;
            // "HEIST_COMPLETED" needs a heist line on some map, while "QUEST_COMPLETED" is content
            // with a single line of any category.
            const bool reachable = it->second ? authored.count(*it->second) > 0 : lines > 0;
            if (!reachable)
                out.Add(file, Field(path, "DailyQuestUI", fmt::format("persistentQuestData[{}].trackingStat", i)),
                        fmt::format("\"{}\" counts {} lines, and no map authors one", q.description,
                                    it->second ? std::string(QuestTypeName(*it->second)) : std::string("finished")));
        }
    };
    // Templates and scenes are both searched, since the list of daily quests may sit in either.
    ForEachTemplateObject(c, [&](const ContentSet::Template& t, Object& o, const std::string& path) { checkObject(t.file, o, path); });
    for (ContentSet::Scene* s : c.scenes())
        ForEachSceneObject(*s, [&](Object& o, const std::string& path) { checkObject(s->file, o, path); });
}

}  // namespace

// A row holds a name, a sentence on what must hold, the check and pendingUntil; an empty
// pendingUntil means that the row runs. The name also becomes part of test names, so it keeps to
// letters, digits and underscores, and a new row needs a broken copy in the content test. The
// table is built once, on first use.
const std::vector<ContentRule>& ContentRules() {
    static const std::vector<ContentRule> rules = {
        {"registry_loads", "every template, scene and data file loads without an error of the asset registry",
         RegistryLoads, ""},
        {"item_references_exist", "the icon sprites and equipment templates the item database names exist",
         ItemReferencesExist, ""},
        {"pictures_exist", "every weapon skin and character names pictures (sprites, textures) that exist", PicturesExist,
         ""},
        {"lock_on_point_layer", "a targetable meant to be locked has its lock-on point on the layer the target "
                                "detector and the cross-hair lock",
         LockOnPointsOnTheLockedLayer, ""},
        {"items_exist", "pick-ups, drops, shop articles, offers and start items name items and drop kinds that exist",
         ItemsExist, ""},
        {"spawned_characters_recycled", "every spawned character template carries the population recycler",
         SpawnedCharactersHaveRecyclers, ""},
        {"vehicle_ray_start", "every traffic driver starts its rays at the front of the vehicle, at body height",
         VehiclesHaveRayStarts, ""},
        {"vehicle_horn", "every traffic driver has a horn with a clip", VehiclesHaveHorns, ""},
        {"traffic_outlives_its_spawn", "traffic vehicles are recycled only beyond the distance the spawner places them at",
         TrafficOutlivesItsSpawn, ""},
        {"parked_vehicles_off_lanes", "no parked vehicle of a map stands in a driving lane", ParkedVehiclesOffTheLanes,
         ""},
        {"map_border", "every map has solid walls tagged \"Border\" along each edge of its ground", MapsHaveBorders, ""},
        {"daily_quests_reachable", "every daily quest that counts missions of a category can be done with an authored "
                                   "line",
         DailyQuestsReachable, ""},
        {"quest_pools_full", "every map's quest pool holds at least two lines and every category the offer screen draws",
         QuestPoolsFull, ""},
    };
    return rules;
}

// Returns null for an unknown name, so callers have to check. The pointer leads into the static
// table and stays valid after the call.
const ContentRule* FindContentRule(std::string_view name) {
    for (const auto& r : ContentRules())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace oc::test
