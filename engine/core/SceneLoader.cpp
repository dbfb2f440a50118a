/*
 * Turns scene JSON into trees of GameObjects with their components. A Loader carries the state of
 * one load: the current place for error messages, the objects built so far by path, and the work
 * put off until they all exist. Control runs from Parse through the mutually recursive BuildList,
 * BuildObject and Include, then RunDeferred, then RunLoadChecks. Errors are collected rather than
 * thrown, so one load can report many, and a load that added any returns null. Instantiate runs
 * the same steps on the JSON node an object was built from.
 */
#include "engine/core/SceneLoader.h"

#include <fstream>
#include <sstream>
#include <string_view>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/QuickJson.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneDataCache.h"

namespace engine {
namespace {

// The place being read. Deferred work keeps a copy of it, so a late error still names the field
// that caused it.
struct Location {
    std::string file, object, component;
    std::vector<std::string> fields;
};

bool SafeRelative(const std::string& p) {
    return !p.empty() && p.front() != '/' && p.find("..") == std::string::npos;
}

}  // namespace

// Made afresh for each load or instantiation. It holds the caller's error list by reference, so
// that list must outlive it.
class SceneLoader::Loader : public LoadContext {
public:
    Loader(Engine& e, std::vector<std::string>& errors) : _engine(e), _errors(errors) {}

    // LoadContext
    void Error(const std::string& what) override { _errors.push_back(Where() + ": " + what); }
    void Defer(std::function<void()> fn) override { _deferred.push_back({_loc, std::move(fn)}); }
    // Objects of a normal load are looked up among those built by this load. While instantiating,
    // a path inside the copied subtree gives the new object and any other path gives the one in
    // the running scene. With the prefix Shop/Scales, Shop/Scales/LeftPan is looked up in the
    // copy, while Shop/ScalesOld goes to the scene because the slash is part of the comparison.
    GameObject* ResolveObject(const std::string& path) override {
        if (instantiating && !(path == remapPrefix || path.rfind(remapPrefix + "/", 0) == 0))
            return _engine.scene().FindByPath(path);
        auto it = local.find(path);
        return it == local.end() ? nullptr : it->second;
    }
    Sprite* GetSprite(const std::string& id, std::string& e) override { return _engine.assets().GetSprite(id, e); }
    AudioClip* GetClip(const std::string& id, std::string& e) override { return _engine.assets().GetClip(id, e); }
    DataAsset* GetData(const std::string& id, std::string& e) override { return _engine.assets().GetData(id, e); }
    int LayerIndex(const std::string& name) override { return _engine.build().LayerIndex(name); }
    // Builds the place as file, object, then component with its fields. The fields items, [2] and
    // x on a component Foo give Foo.items[2].x, as an index is joined without a dot.
    std::string Where() override {
        std::string w = _loc.file;
        if (!_loc.object.empty()) w += ": " + _loc.object;
        if (!_loc.component.empty()) {
            w += ": " + _loc.component;
            bool first = true;
            for (auto& f : _loc.fields) {
                w += (f.front() == '[' ? "" : (first ? "." : ".")) + f;
                first = false;
            }
        }
        return w;
    }
    void PushField(const std::string& p) override { _loc.fields.push_back(p); }
    void PopField() override { _loc.fields.pop_back(); }

    // Builds the objects of one array (scene roots or children), expanding includes.
    void BuildList(const Json& list, GameObject* parent, const std::string& parentPath,
                   const std::shared_ptr<const Json>& doc, std::vector<std::unique_ptr<GameObject>>* roots, int depth) {
        if (!list.is_array()) {
            Error("expected an array of objects");
            return;
        }
        for (auto& entry : list) {
            if (entry.is_object() && entry.contains("include")) {
                // Parent and roots are passed on, so included objects land at this position among
                // their siblings.
                Include(entry, parent, parentPath, roots, depth);
                continue;
            }
            auto obj = BuildObject(entry, parentPath, doc, depth);
            // The error is already recorded and will fail the load; going on lets the remaining
            // entries report theirs.
            if (!obj) continue;
            if (parent)
                parent->AdoptChildSilently(std::move(obj));
            else if (roots)
                roots->push_back(std::move(obj));
        }
    }

    // Gives null just for an entry that is no object or has no usable name. Other mistakes are
    // recorded and building continues, so the caller must compare the error count before using the
    // result.
    std::unique_ptr<GameObject> BuildObject(const Json& node, const std::string& parentPath,
                                            const std::shared_ptr<const Json>& doc, int depth) {
        // Only the object, component and field of the place change here; they are put back after.
        struct Restore {
            Loader* l;
            std::string object, component;
            std::vector<std::string> fields;
            ~Restore() {
                l->_loc.object = std::move(object);
                l->_loc.component = std::move(component);
                l->_loc.fields = std::move(fields);
            }
        } restore{this, _loc.object, std::move(_loc.component), std::move(_loc.fields)};
        // Both were moved from above, which leaves their content unspecified, so they are emptied
        // before an error can read them.
        _loc.component.clear();
        _loc.fields.clear();
        if (!node.is_object()) {
            _loc.object = parentPath;
            Error("an object entry must be a JSON object");
            return nullptr;
        }
        // One pass over the keys; the entries are looked at below in the order of the checks.
        const Json *nameJ = nullptr, *tagJ = nullptr, *layerJ = nullptr, *activeJ = nullptr, *transformJ = nullptr,
                   *rectJ = nullptr, *componentsJ = nullptr, *childrenJ = nullptr;
        bool unknown = false;
        for (auto it = node.begin(); it != node.end(); ++it) {
            const std::string_view k = it.key();  // compared by length first, no strlen
            const Json* v = &it.value();
            if (k == "name") nameJ = v;
            else if (k == "tag") tagJ = v;
            else if (k == "layer") layerJ = v;
            else if (k == "active") activeJ = v;
            else if (k == "transform") transformJ = v;
            else if (k == "rect") rectJ = v;
            else if (k == "components") componentsJ = v;
            else if (k == "children") childrenJ = v;
            else unknown = true;
        }
        if (!nameJ || !nameJ->is_string() || nameJ->get_ref<const std::string&>().empty()) {
            // The object has no path of its own yet, so the message names its parent instead.
            _loc.object = parentPath.empty() ? "<root>" : parentPath;
            Error("an object needs a non-empty \"name\"");
            return nullptr;
        }
        const std::string& name = nameJ->get_ref<const std::string&>();
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        _loc.object = path;
        // The slash separates the parts of a path, so a name holding one could not be told from
        // two nested objects.
        if (name.find('/') != std::string::npos || name.find('#') != std::string::npos) Error("object names cannot hold '/' or '#'");
        // The keys are compared again one by one just when the first pass met a stranger, which
        // keeps the usual case to one pass.
        if (unknown) {
            static const char* kKeys[] = {"name", "tag", "layer", "active", "transform", "rect", "components", "children"};
            for (auto it = node.begin(); it != node.end(); ++it) {
                bool known = false;
                for (auto* k : kKeys) known |= it.key() == k;
                if (!known) Error("unknown key '" + it.key() + "'");
            }
        }
        const bool rect = rectJ != nullptr;
        if (rect && transformJ) Error("an object has either \"transform\" or \"rect\", not both");
        auto obj = std::make_unique<GameObject>(name, rect);
        if (tagJ) {
            if (tagJ->is_string()) obj->tag = tagJ->get_ref<const std::string&>();
            else Error("\"tag\" must be a string");
        }
        if (layerJ) {
            const Json& l = *layerJ;
            // A layer is a whole number from 0 to 31 or a known name. The number 40 fails the
            // range test, is no string either, and ends as an unknown layer.
            if (long double n = -1; l.is_number_integer() && detail::AsIntegerIn(l, 0, 31, n)) obj->layer = static_cast<int>(n);
            else if (l.is_string() && LayerIndex(l.get_ref<const std::string&>()) >= 0) obj->layer = LayerIndex(l.get_ref<const std::string&>());
            else Error("unknown layer " + l.dump());
        }
        if (activeJ) {
            if (activeJ->is_boolean()) obj->SetActiveSilently(activeJ->get<bool>());
            else Error("\"active\" must be true or false");
        }
        if (transformJ) ReadTransform(*transformJ, obj->transform());
        if (rect) ReadRect(*rectJ, *obj->rectTransform());
        // The first object at a path keeps it: a later sibling of the same name is built but not
        // found through this map. Registering comes before the components and children, so they
        // can already resolve this object.
        local.try_emplace(path, obj.get());
        // Objects of one file share one Source. Coming back from an include changes the file
        // again, so the outer file's next object gets a new one.
        if (!_source || _source->file != _loc.file || _source->folder.native() != _folder.native())
            _source = std::make_shared<const ObjectDef::Source>(ObjectDef::Source{_loc.file, _folder});
        // The node pointer leads into doc, and holding doc beside it keeps the JSON alive for as
        // long as the object may be instantiated from it.
        obj->def = std::make_shared<ObjectDef>(ObjectDef{doc, &node, _source, path});

        if (componentsJ) {
            const Json& comps = *componentsJ;
            if (!comps.is_array()) Error("\"components\" must be an array");
            else
                for (auto& c : comps) BuildComponent(c, *obj);
        }
        if (childrenJ) {
            // Roots have depth 0, so an object at depth 65 that has children is refused. This
            // bounds the recursion.
            if (depth > 64) Error("objects nest too deep");
            else BuildList(*childrenJ, obj.get(), path, doc, nullptr, depth + 1);
        }
        return obj;
    }

    // Creates the component, sets its enabled flag, reads its fields and then hands it to the
    // object, so it is attached with its data in place. An unknown field or wrong value is
    // recorded and the rest are still read.
    void BuildComponent(const Json& c, GameObject& obj) {
        _loc.component.clear();
        _loc.fields.clear();
        const Json* typeJ = nullptr;
        if (c.is_object())
            if (auto it = c.find("type"); it != c.end()) typeJ = &*it;
        if (!typeJ || !typeJ->is_string()) {
            Error("a component entry needs a \"type\" string");
            return;
        }
        const std::string& typeName = typeJ->get_ref<const std::string&>();
        const TypeInfo* t = TypeRegistry::Get().Find(typeName);
        // Set before the type is checked, so the errors below name the component.
        _loc.component = typeName;
        if (!t || !t->isComponent) {
            Error(t ? "'" + typeName + "' is not a component type" : "unknown component type '" + typeName + "'");
            _loc.component.clear();
            return;
        }
        auto comp = t->createComponent();
        Component* raw = comp.get();
        if (auto en = c.find("enabled"); en != c.end()) {
            if (en->is_boolean()) raw->SetEnabledSilently(en->get<bool>());
            else Error("\"enabled\" must be true or false");
        }
        // The field readers and checks take an untyped pointer, which t->exact derives from the
        // base pointer.
        void* exact = t->exact(raw);
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (const std::string_view k = it.key(); k == "type" || k == "enabled") continue;
            const FieldInfo* f = t->FindField(it.key());
            if (!f) {
                Error("unknown field '" + it.key() + "'");
                continue;
            }
            // The name stays on the stack during the read, so errors and deferred work from inside
            // it carry the field. Each push needs its pop, or later messages would name the wrong
            // place.
            PushField(it.key());
            f->read(exact, it.value(), *this);
            PopField();
        }
        obj.AddComponentInstance(std::move(comp));
        // The place is turned into text now because _loc will have moved on when RunLoadChecks
        // runs.
        if (!t->loadChecks.empty()) created.push_back({raw, t, Where()});
        _loc.component.clear();
    }

    void Include(const Json& entry, GameObject* parent, const std::string& parentPath,
                 std::vector<std::unique_ptr<GameObject>>* roots, int depth) {
        // BuildList has checked that the key exists, which the const lookup by key requires.
        if (entry.size() != 1 || !entry["include"].is_string()) {
            Error("an include entry is {\"include\": \"file.json\"} alone");
            return;
        }
        std::string rel = entry["include"].get<std::string>();
        if (!SafeRelative(rel)) {
            Error("include '" + rel + "' must be a path inside the scene folder");
            return;
        }
        // Depth counts object levels and includes together. A file that includes itself adds one
        // each time and stops at depth 17.
        if (depth > 16) {
            Error("includes nest too deep (a cycle?)");
            return;
        }
        // Paths start at the scene folder, even in an include that sits in a subfolder.
        std::filesystem::path p = _folder / rel;
        bool readable = true;
        // Parse runs just when the cache has no matching document, so an unchanged include is
        // built from the kept one.
        auto doc = _engine.sceneData().Get(p, readable, [&](const std::string& text) { return Parse(text, p.string()); });
        if (!readable) {
            Error("cannot read include '" + rel + "'");
            return;
        }
        // Parse has already recorded why, so nothing is added here.
        if (!doc) return;
        const Json* list = doc.get();
        if (doc->is_object()) {
            if (!doc->contains("objects")) {
                // Written to the list directly because _loc still names the including file.
                _errors.push_back(p.string() + ": an include holds {\"objects\": [...]} or an array");
                return;
            }
            list = &(*doc)["objects"];
        }
        std::string savedFile = _loc.file;
        // Errors and object definitions name the included file until its list is built.
        // _loc.object stays that of the enclosing object.
        _loc.file = p.string();
        BuildList(*list, parent, parentPath, doc, roots, depth + 1);
        _loc.file = savedFile;
    }

    // Returns null after recording one error. The plain and the tracked parse both accept comments
    // in the JSON.
    std::shared_ptr<const Json> Parse(const std::string& text, const std::string& label) {
        // Where the parser is, so an error such as a number beyond any range names its place.
        struct Step {
            bool array;
            long index;
            std::string key;
        };
        // A stack of the open containers: an object remembers its latest key, an array the index
        // of its latest element, starting at -1 before the first.
        std::vector<Step> at;
        auto track = [&at](int, Json::parse_event_t event, Json& parsed) {
            auto element = [&at] {
                if (!at.empty() && at.back().array) ++at.back().index;
            };
            switch (event) {
                case Json::parse_event_t::object_start: element(); at.push_back({false, -1, ""}); break;
                case Json::parse_event_t::array_start: element(); at.push_back({true, -1, ""}); break;
                case Json::parse_event_t::object_end:
                case Json::parse_event_t::array_end:
                    if (!at.empty()) at.pop_back();
                    break;
                case Json::parse_event_t::key:
                    if (!at.empty() && parsed.is_string()) at.back().key = parsed.get<std::string>();
                    break;
                case Json::parse_event_t::value: element(); break;
            }
            // Returning true keeps the value in the result; false would drop it.
            return true;
        };
        // The quick reader first, then the plain parse; the tracked one only to name the place of
        // an error.
        // The document's containers come from an arena of its own, freed with it.
        auto arena = std::make_unique<DocArena>(text.size());
        // Declared after the arena, so it is destroyed first when the parse fails.
        DocArena::Scope inArena(arena.get());
        if (Json quick; QuickParseJson(text, quick)) return ShareJson(std::move(quick), std::move(arena));
        // With exceptions off, broken text gives a discarded value instead of a throw.
        if (auto plain = Json::parse(text, nullptr, false, true); !plain.is_discarded())
            return ShareJson(std::move(plain), std::move(arena));
        try {
            return ShareJson(Json::parse(text, track, true, true), std::move(arena));
        } catch (const Json::exception& e) {
            // For a bad layer value in the second entry of objects, the stack holds the key
            // objects, index 1 and the key layer, giving /objects/1/layer. For a bad third number
            // directly in an array, the index is still 1 and the added one makes it 2.
            std::string path;
            // The innermost array's failing element has not been counted yet; outer ones have.
            for (std::size_t i = 0; i < at.size(); ++i)
                path += "/" + (at[i].array ? std::to_string(at[i].index + (i + 1 == at.size() ? 1 : 0)) : at[i].key);
            _errors.push_back(label + ": broken JSON at " + (path.empty() ? "/" : path) + ": " + e.what());
            return nullptr;
        }
    }

    // Runs once the whole tree is built, so a reference can resolve an object that comes later in
    // the file.
    void RunDeferred() {
        for (std::size_t i = 0; i < _deferred.size(); ++i) {  // deferred work may defer more
            _loc = _deferred[i].first;
            // Moved out before the call, because work that defers more can reallocate the vector
            // while it runs.
            auto fn = std::move(_deferred[i].second);
            fn();
        }
        _deferred.clear();
        _loc = {};
    }

    // Must follow RunDeferred, so the checks see the references that deferred work fills in.
    void RunLoadChecks() {
        for (auto& [c, t, where] : created) {
            ValidationReport r;
            r.where = where + ".";
            for (auto& check : t->loadChecks) check(t->exact(c), r);
            for (auto& p : r.problems) _errors.push_back(p);
        }
    }

    void SetFile(const std::string& f, const std::filesystem::path& folder) {
        _loc.file = f;
        _folder = folder;
    }

    bool instantiating = false;
    // The definition path of the object being copied; it has a meaning just while instantiating is
    // true.
    std::string remapPrefix;
    // Plain pointers to objects owned by their parents or the root list. A successful scene load
    // moves the map into Scene::pathIndex.
    std::unordered_map<std::string, GameObject*> local;
    struct Created {
        Component* c;
        const TypeInfo* t;
        std::string where;
    };
    std::vector<Created> created;

private:
    void ReadTransform(const Json& j, Transform& t) {
        if (!j.is_object()) {
            Error("\"transform\" must be an object");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string_view k = it.key();  // compared by length first, no strlen
            const Json& v = it.value();
            Vec3 v3;
            if (k == "position") {
                if (detail::ReadVec3(v, v3)) t.localPosition(v3);
                else Error("transform.position must be [x, y] or [x, y, z]");
            } else if (k == "rotation") {
                if (float f = 0; detail::AsFloat(v, f)) t.localRotation(f);
                else Error("transform.rotation must be degrees");
            } else if (k == "scale") {
                // A single number scales x and y and leaves z at 1. An array of two gets z 1 as
                // well, so [2, 3] gives (2, 3, 1).
                if (float f = 0; detail::AsFloat(v, f)) t.localScale({f, f, 1});
                else if (detail::ReadVec3(v, v3)) t.localScale({v3.x, v3.y, v.size() == 3 ? v3.z : 1.0f});
                else Error("transform.scale must be a number, [x, y] or [x, y, z]");
            } else {
                Error("unknown transform key '" + std::string(k) + "'");
            }
        }
    }

    // Keys are applied in the order the JSON yields them, so where two set the same value, such as
    // anchor and anchorMin, the later one wins.
    void ReadRect(const Json& j, RectTransform& r) {
        if (!j.is_object()) {
            Error("\"rect\" must be an object");
            return;
        }
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string_view k = it.key();  // compared by length first, no strlen
            const Json& v = it.value();
            Vec2 v2;
            Vec3 v3;
            // A value that cannot be read leaves the target as it was and records an error.
            auto vec = [&](Vec2& out) {
                if (detail::ReadVec2(v, v2)) out = v2;
                else Error("rect." + std::string(k) + " must be [x, y]");
            };
            if (k == "anchoredPosition") vec(r.anchoredPosition);
            else if (k == "size") vec(r.sizeDelta);
            else if (k == "pivot") vec(r.pivot);
            else if (k == "anchorMin") vec(r.anchorMin);
            else if (k == "anchorMax") vec(r.anchorMax);
            else if (k == "anchor") {
                // One point serves as both anchors.
                vec(r.anchorMin);
                r.anchorMax = r.anchorMin;
            } else if (k == "stretch") {
                // True spreads the anchors from (0, 0) to (1, 1) and zeroes the size; false is
                // accepted and changes nothing.
                if (v.is_boolean() && v.get<bool>()) {
                    r.anchorMin = {0, 0};
                    r.anchorMax = {1, 1};
                    r.sizeDelta = {0, 0};
                } else if (!v.is_boolean()) Error("rect.stretch must be true or false");
            } else if (k == "scale") {
                if (float f = 0; detail::AsFloat(v, f)) r.localScale({f, f, 1});
                else if (detail::ReadVec3(v, v3)) r.localScale({v3.x, v3.y, 1});
                else Error("rect.scale must be a number or [x, y]");
            } else if (k == "rotation") {
                if (float f = 0; detail::AsFloat(v, f)) r.localRotation(f);
                else Error("rect.rotation must be degrees");
            } else {
                Error("unknown rect key '" + std::string(k) + "'");
            }
        }
    }

    Engine& _engine;
    std::vector<std::string>& _errors;
    Location _loc;
    std::filesystem::path _folder;
    std::shared_ptr<const ObjectDef::Source> _source;  // the current file's, for its objects' definitions
    std::vector<std::pair<Location, std::function<void()>>> _deferred;
};

// The text itself bypasses SceneDataCache, but its includes still go through it.
std::unique_ptr<Scene> SceneLoader::LoadText(Engine& engine, const std::string& sceneName, const std::string& text,
                                             const std::filesystem::path& includeDir, std::vector<std::string>& errors,
                                             int buildIndex, const std::string& fileLabel) {
    Loader L(engine, errors);
    L.SetFile(fileLabel, includeDir);
    auto doc = L.Parse(text, fileLabel);
    if (!doc) return nullptr;
    return Build(L, sceneName, std::move(doc), errors, buildIndex, fileLabel);
}

std::unique_ptr<Scene> SceneLoader::Build(Loader& L, const std::string& sceneName, std::shared_ptr<const Json> doc,
                                          std::vector<std::string>& errors, int buildIndex, const std::string& fileLabel) {
    // The caller's list may already hold errors, so success means that it did not grow from here
    // on.
    std::size_t before = errors.size();
    if (!doc->is_object() || !doc->contains("objects")) {
        errors.push_back(fileLabel + ": a scene file is {\"objects\": [...]}");
        return nullptr;
    }
    for (auto it = doc->begin(); it != doc->end(); ++it)
        if (it.key() != "objects") errors.push_back(fileLabel + ": unknown key '" + it.key() + "'");
    auto scene = std::make_unique<Scene>(sceneName, buildIndex);
    std::vector<std::unique_ptr<GameObject>> roots;
    // The document is passed along so that each object's definition can share ownership of it.
    L.BuildList((*doc)["objects"], nullptr, "", doc, &roots, 0);
    // Roots join the scene before the deferred work, so that work finds them already linked to it.
    for (auto& r : roots) scene->AddRoot(std::move(r));
    L.RunDeferred();
    L.RunLoadChecks();
    // One error is enough to discard the scene, and its objects are destroyed with it.
    if (errors.size() != before) return nullptr;
    // The load-time paths become the scene's index, which lets FindByPath resolve them after
    // objects move.
    scene->pathIndex = std::move(L.local);
    return scene;
}

std::unique_ptr<Scene> SceneLoader::LoadFolder(Engine& engine, const std::string& sceneName, int buildIndex,
                                               std::vector<std::string>& errors) {
    // The name becomes a single folder below scenes, so it may not hold a slash.
    if (!SafeRelative(sceneName) || sceneName.find('/') != std::string::npos) {
        errors.push_back("'" + sceneName + "' is not a scene name");
        return nullptr;
    }
    auto folder = engine.options().contentDir / "scenes" / sceneName;
    auto file = folder / "scene.json";
    SceneDataCache& cache = engine.sceneData();
    // No return stands between this and EndLoad, so a failed load also closes its bracket and the
    // cache evicts as usual.
    cache.BeginLoad();
    Loader L(engine, errors);
    L.SetFile(file.string(), folder);
    bool readable = true;
    auto doc = cache.Get(file, readable, [&](const std::string& text) { return L.Parse(text, file.string()); });
    std::unique_ptr<Scene> scene;
    // An unreadable file is reported here, whereas a null document from a readable one was
    // reported by Parse.
    if (!readable)
        errors.push_back(file.string() + ": cannot read the scene file");
    else if (doc)
        scene = Build(L, sceneName, std::move(doc), errors, buildIndex, file.string());
    cache.EndLoad();
    return scene;
}

// Rebuilds the object from its JSON definition, not from its live state: components and children
// start with the values in the file. Just the root's local position, rotation, scale and active
// flag are then taken from the original as it is now. On an error the copy is dropped before it is
// attached, so the scene is unchanged.
GameObject* SceneLoader::Instantiate(Engine& engine, GameObject& original, Transform* parent, std::vector<std::string>& errors) {
    if (!original.def || !original.def->node) {
        errors.push_back("Instantiate: '" + original.path() + "' was not built from scene data");
        return nullptr;
    }
    const ObjectDef& def = *original.def;
    std::size_t before = errors.size();
    Loader L(engine, errors);
    L.SetFile(def.source->file, def.source->folder);
    L.instantiating = true;
    L.remapPrefix = def.path;
    auto slash = def.path.rfind('/');
    // For Shop/Scales the parent path is Shop, so BuildObject arrives at Shop/Scales again and the
    // paths in local match remapPrefix.
    std::string parentPath = slash == std::string::npos ? "" : def.path.substr(0, slash);
    auto copy = L.BuildObject(*def.node, parentPath, def.doc, 0);
    if (!copy) return nullptr;
    L.RunDeferred();
    L.RunLoadChecks();
    if (errors.size() != before) return nullptr;
    // Renamed after the build, because the references inside the definition use the original name.
    copy->name += " copy";
    copy->transform().localPosition(original.transform().localPosition());
    copy->transform().localRotation(original.transform().localRotation());
    copy->transform().localScale(original.transform().localScale());
    copy->SetActiveSilently(original.activeSelf());
    // Without a parent the copy becomes a root of the engine's current scene; one of the last two
    // arguments is null and the other is not.
    return GameObject::Attach(std::move(copy), parent ? &parent->gameObject() : nullptr, parent ? nullptr : &engine.scene());
}

// Runs the types' validators, not their load checks, over the scene as it stands, and appends to
// problems without clearing it. An object comes before its children.
void SceneLoader::Validate(Scene& scene, std::vector<std::string>& problems, const std::string& label) {
    // A std::function, since the lambda has to call itself by name.
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        for (auto& c : o.components()) {
            const TypeInfo* t = c->state().type;
            if (!t) continue;
            ValidationReport r;
            r.where = label + ": " + o.path() + ": " + t->name + ".";
            for (auto& v : t->validators) v(t->exact(c.get()), r);
            for (auto& p : r.problems) problems.push_back(p);
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& r : scene.roots()) walk(*r);
}

}  // namespace engine
