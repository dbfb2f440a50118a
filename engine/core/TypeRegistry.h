// The registry of bound types: their fields, methods, execution order and checks, looked up by
// name or C++ type. Free of the JSON library; engine/core/Registry.h adds the binder and the
// scene-data readers.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <cstdint>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/DocArena.h"

namespace engine {

class AudioClip;
class Component;
class DataAsset;
class GameObject;
class Sprite;

// Scene data: nlohmann's document with its containers in the parse's arena.
using Json = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, double,
                                  DocAllocator, nlohmann::adl_serializer, std::vector<std::uint8_t>>;

// What a field parser needs while a scene loads: error reporting with the current location,
// deferred reference resolution and the asset caches.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    virtual void Error(const std::string& what) = 0;
    // Runs after every object of the scene (or the instantiated copy) exists, with the current
    // location restored for its messages.
    virtual void Defer(std::function<void()> fn) = 0;
    virtual GameObject* ResolveObject(const std::string& path) = 0;
    virtual Sprite* GetSprite(const std::string& id, std::string& error) = 0;
    virtual AudioClip* GetClip(const std::string& id, std::string& error) = 0;
    virtual DataAsset* GetData(const std::string& id, std::string& error) = 0;
    virtual int LayerIndex(const std::string& name) = 0;
    // The location prefix of messages: "file: object: Component.field".
    virtual std::string Where() = 0;
    virtual void PushField(const std::string& part) = 0;
    virtual void PopField() = 0;
};

// A problem found by a type's validation hook.
struct ValidationReport {
    std::vector<std::string> problems;
    std::string where;  // set by the validator before each component
    void Add(const std::string& field, const std::string& what) { problems.push_back(where + field + ": " + what); }
};

using ArgValue = std::variant<std::monostate, int, float, std::string, bool, GameObject*, Component*>;
enum class ArgKind { None, Int, Float, String, Bool, Object, Component };

struct FieldInfo {
    std::string name;
    std::string kind;
    std::function<void(void* obj, const Json& value, LoadContext& ctx)> read;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component* self, const ArgValue& arg)> call;
};

// Frame hooks a component type may define.
enum HookBit : unsigned { kHookFixedUpdate = 1u, kHookUpdate = 2u, kHookLateUpdate = 4u };
// Contact callbacks a component type may define; deliveries skip components without them.
enum ContactHookBit : unsigned {
    kHookTriggerEnter2D = 8u,
    kHookTriggerStay2D = 16u,
    kHookTriggerExit2D = 32u,
    kHookCollisionEnter2D = 64u,
};

struct TypeInfo {
    std::string name;        // "Pot", "NPC::Dialogue::Phrase"
    std::type_index type = typeid(void);
    bool isComponent = false;
    bool isDataAsset = false;
    int executionOrder = 0;
    // The frame hooks (HookBit) and contact callbacks (ContactHookBit) the type overrides; the
    // engine's passes and the contact deliveries visit only those.
    unsigned hooks = ~0u;
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<DataAsset>()> createAsset;
    std::function<void*(Component*)> exact;  // Component* -> T* as void*
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::vector<std::function<void(const void* obj, ValidationReport&)>> validators;
    // Checks that make a scene fail to load (with the game's own messages).
    std::vector<std::function<void(const void* obj, ValidationReport&)>> loadChecks;
    const FieldInfo* FindField(const std::string& n) const;
    const MethodInfo* FindMethod(const std::string& n) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();
    const TypeInfo* Find(const std::string& name);
    const TypeInfo* Find(std::type_index t);
    template <class T> const TypeInfo* Find() { return Find(std::type_index(typeid(T))); }
    std::vector<const TypeInfo*> All();

    // Registration: the bind function runs the first time the registry is used.
    using BindFn = void (*)(TypeInfo&);
    static bool Add(const char* name, std::type_index type, BindFn bind);
    // Makes sure a type's bind function has run (for base types).
    TypeInfo* Ensure(std::type_index t);

private:
    void BindAll();
    struct Entry {
        std::string name;
        std::type_index type;
        BindFn bind;
        std::unique_ptr<TypeInfo> info;
        bool bound = false;
    };
    std::vector<Entry>& entries();
    bool _binding = false;
    std::size_t _boundCount = 0;
    std::unordered_map<std::string, const TypeInfo*> _byName;
    std::unordered_map<std::type_index, const TypeInfo*> _byType;
};

// Enum names for scene data; numbers are always accepted.
template <class E> struct EnumNames {
    static std::map<std::string, E>& map() {
        static std::map<std::string, E> m;
        return m;
    }
};
template <class E> void DefineEnum(std::initializer_list<std::pair<const char*, E>> names) {
    for (auto& [n, v] : names) EnumNames<E>::map()[n] = v;
}

}  // namespace engine
