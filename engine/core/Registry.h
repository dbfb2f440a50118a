// Binding types to scene data: ClassBinder, the field readers and the registration macros. The
// readers look at the JSON through the calls declared in detail (Registry.cpp), so a file that
// binds a type does not compile the JSON library.
#pragma once
#include <array>
#include <functional>
#include <limits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Assets.h"
#include "engine/core/BoundEvent.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Color.h"

namespace engine {

namespace detail {

// These traits let ReadValue and KindName recognise a container by its template, whatever its
// element type: the general form says false, the specialisation true.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsList : std::false_type {};
template <class T, class A> struct IsList<std::list<T, A>> : std::true_type { using Elem = T; };
template <class T> struct IsStdArray : std::false_type {};
// The length is exposed so that ReadValue can refuse a JSON array with too many entries.
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type { using Elem = T; static constexpr std::size_t size = N; };
template <class T> struct IsBoundEvent : std::false_type {};
// Matches events with any argument list, the empty one included.
template <class... A> struct IsBoundEvent<BoundEventT<A...>> : std::true_type {};

std::string JsonKind(const Json& j);
std::string IndexLabel(std::size_t i);  // "[i]"
// Both vector readers leave out untouched on false and report nothing; the caller words the error.
bool ReadVec2(const Json& j, Vec2& out);
bool ReadVec3(const Json& j, Vec3& out);
void SplitReference(const std::string& ref, std::string& path, std::string& typeName);
Component* FindComponentByType(GameObject* obj, const std::string& typeName);
ArgValue ReadArgument(ArgKind kind, const Json& j, LoadContext& ctx, bool& ok);
// Binds one scene-data call to a function taking the event's first argument (or none).
struct ResolvedCall {
    // Target and method as written in the data, plus the fixed argument in brackets if there is
    // one.
    std::string description;
    // The pointer is null when the event has no arguments, and the value behind it lives only for
    // the duration of the call, so it must not be kept.
    std::function<void(const ArgValue* dynamicArg)> call;
    ArgKind dynamicKind = ArgKind::None;  // the kind of argument the target takes from the event
};
// Both j and ctx are used again in deferred work, so they must outlive this call. done receives
// the resolved calls later, and not at all if the list is malformed.
void ReadBoundCalls(const Json& j, LoadContext& ctx, std::function<void(std::vector<ResolvedCall>)> done);

// The JSON the readers below look at, behind calls so that binding a type does not compile the
// JSON library: each is true when the value has that shape and then sets `out`.
bool AsInteger(const Json& j, long long& out);  // an integer number
bool AsWholeFloat(const Json& j, double& out);  // a floating-point number without fraction
bool AsNumber(const Json& j, double& out);      // any number
// A number with an integer value within [lo, hi] (whole floats too); false otherwise.
bool AsIntegerIn(const Json& j, long double lo, long double hi, long double& out);
// A number as a finite float; false for anything else or a number beyond the float range.
bool AsFloat(const Json& j, float& out);
bool AsString(const Json& j, std::string& out);
bool AsArray(const Json& j, std::size_t& size);
bool IsNull(const Json& j);
const Json& Element(const Json& array, std::size_t i);
void ReadBool(bool& out, const Json& j, LoadContext& ctx);
void ReadString(std::string& out, const Json& j, LoadContext& ctx);
// Reads an object's keys into the fields of the registered type `type`.
void ReadRecord(std::type_index type, void* out, const Json& j, LoadContext& ctx);

// Gives the text stored in FieldInfo::kind. bool is tested before the integral types because it is
// one of them; a type that fits no case is called a record.
template <class T> constexpr const char* KindName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_integral_v<T>) return "int";
    else if constexpr (std::is_floating_point_v<T>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else if constexpr (std::is_same_v<T, Vec2>) return "vector2";
    else if constexpr (std::is_same_v<T, Vec3>) return "vector3";
    else if constexpr (std::is_same_v<T, Color>) return "colour";
    else if constexpr (std::is_enum_v<T>) return "enum";
    else if constexpr (std::is_pointer_v<T>) return "reference";
    else if constexpr (IsVector<T>::value || IsList<T>::value || IsStdArray<T>::value) return "array";
    else if constexpr (IsBoundEvent<T>::value) return "event";
    else return "record";
}

// Packs an event argument for a bound call. Component pointers are stored as plain Component
// pointers so that FromArg can cast them back to the type the method wants; a type with no case
// here gives an empty ArgValue.
template <class A> ArgValue ToArg(const A& a) {
    using D = std::remove_cvref_t<A>;
    // bool has to come before the integral test, or it would be stored as an int and a bool
    // parameter would not recognise it.
    if constexpr (std::is_same_v<D, bool>) return ArgValue{a};
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgValue{static_cast<int>(a)};
    else if constexpr (std::is_floating_point_v<D>) return ArgValue{static_cast<float>(a)};
    else if constexpr (std::is_convertible_v<D, std::string>) return ArgValue{std::string(a)};
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgValue{a};
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) return ArgValue{static_cast<Component*>(a)};
    else return ArgValue{};
}

template <class T> void ReadValue(T& out, const Json& j, LoadContext& ctx);
template <class... A> void AssignCalls(BoundEventT<A...>& ev, std::vector<ResolvedCall> calls);

// Chooses the reader at compile time from the field's type, and calls itself for container
// elements. A number, bool, string or vector that cannot be read is reported and leaves the field
// at the value it had, so defaults set in the class survive. Pointers to scene objects and events
// are filled only when deferred work runs.
template <class T> void ReadValue(T& out, const Json& j, LoadContext& ctx) {
    if constexpr (std::is_same_v<T, bool>) {
        ReadBool(out, j, ctx);
    } else if constexpr (std::is_integral_v<T>) {
        long double v;
        double d;
        // The limits are those of the field's own type: a std::uint8_t takes 0 to 255, so 7.0 is
        // stored as 7 and 300 is refused.
        if (AsIntegerIn(j, static_cast<long double>(std::numeric_limits<T>::min()),
                        static_cast<long double>(std::numeric_limits<T>::max()), v))
            out = static_cast<T>(v);
        else {
            // The value is already refused; this second look only picks the message. 300 for a
            // std::uint8_t is a number out of range, while 2.5 is reported as a float where an int
            // was expected.
            long long i;
            const bool whole = AsInteger(j, i) || AsWholeFloat(j, d);
            ctx.Error(whole ? "the number is not an int in range" : "expected int, got " + JsonKind(j));
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // Read through float even for a double field, so such a field gets float precision and the
        // float range.
        float f;
        double d;
        if (AsFloat(j, f)) out = static_cast<T>(f);
        else ctx.Error(AsNumber(j, d) ? "the number is beyond the float range" : "expected float, got " + JsonKind(j));
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(out, j, ctx);
    } else if constexpr (std::is_same_v<T, Vec2>) {
        if (!ReadVec2(j, out)) ctx.Error("expected vector2 [x, y], got " + JsonKind(j));
    } else if constexpr (std::is_same_v<T, Vec3>) {
        if (!ReadVec3(j, out)) ctx.Error("expected vector3 [x, y] or [x, y, z], got " + JsonKind(j));
    } else if constexpr (std::is_same_v<T, Color>) {
        std::string err;
        if (!ParseColor(j, out, err)) ctx.Error(err);
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        // A number must be a JSON integer here; 2.0 is not taken, unlike for an int field.
        long long i;
        std::string name;
        // The range is that of the underlying type, not of the named values, so a number without a
        // name is accepted as it is.
        if (AsInteger(j, i) && i >= static_cast<long long>(std::numeric_limits<U>::min()) &&
            static_cast<long double>(i) <= static_cast<long double>(std::numeric_limits<U>::max()))
            out = static_cast<T>(i);
        else if (AsString(j, name)) {
            // Strings are looked up in the names given by EnumNames for this enum, and the match
            // is exact.
            auto& m = EnumNames<T>::map();
            auto it = m.find(name);
            if (it == m.end()) ctx.Error("unknown enum value '" + name + "'");
            else out = it->second;
        } else ctx.Error("expected enum name or number, got " + JsonKind(j));
    } else if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_cv_t<std::remove_pointer_t<T>>;
        // null is a valid reference and clears the field without an error.
        if (IsNull(j)) { out = nullptr; return; }
        std::string ref;
        if (!AsString(j, ref)) { ctx.Error("expected a reference string, got " + JsonKind(j)); return; }
        // Sprites, clips and data assets come from the context at once; only references to scene
        // objects have to wait for deferred work.
        if constexpr (std::is_same_v<P, Sprite>) {
            std::string err;
            out = ctx.GetSprite(ref, err);
            if (!out) ctx.Error(err);
        } else if constexpr (std::is_same_v<P, AudioClip>) {
            std::string err;
            out = ctx.GetClip(ref, err);
            if (!out) ctx.Error(err);
        } else if constexpr (std::is_base_of_v<DataAsset, P>) {
            std::string err;
            DataAsset* a = ctx.GetData(ref, err);
            if (!a) { ctx.Error(err); return; }
            // The asset exists but may be of another class; the cast then gives null, which is
            // stored and reported.
            out = dynamic_cast<T>(a);
            if (!out) ctx.Error("data asset '" + ref + "' is not of the field's type");
        } else {
            // The field's address is kept until the deferred work runs, so the object or container
            // holding the field must not move or be destroyed before then.
            T* slot = &out;
            // Deferred because the target may come later in the data than the object that refers
            // to it. ctx is captured by reference and has to live that long as well.
            ctx.Defer([slot, ref, &ctx]() {
                std::string path, typeName;
                SplitReference(ref, path, typeName);
                GameObject* obj = ctx.ResolveObject(path);
                if (!obj) { ctx.Error("unresolved reference '" + ref + "'"); return; }
                // For object and transform fields only the path counts; the type after the hash is
                // used in the component branch below.
                if constexpr (std::is_same_v<P, GameObject>) {
                    *slot = obj;
                } else if constexpr (std::is_same_v<P, Transform>) {
                    *slot = &obj->transform();
                } else if constexpr (std::is_same_v<P, RectTransform>) {
                    *slot = obj->rectTransform();
                    if (!*slot) ctx.Error("'" + ref + "' has no RectTransform");
                } else if constexpr (std::is_polymorphic_v<P>) {
                    // With a type in the reference that component is looked up first and then
                    // cast, so P may also be an interface that the component implements.
                    if (!typeName.empty()) {
                        Component* c = FindComponentByType(obj, typeName);
                        if (!c) { ctx.Error("'" + path + "' has no component " + typeName); return; }
                        *slot = dynamic_cast<T>(c);
                        // The component was found but does not derive from P; the slot is null by
                        // now and the load reports why.
                        if (!*slot) ctx.Error("component " + typeName + " on '" + path + "' is not of the field's type");
                    } else {
                        *slot = obj->GetComponent<P>();
                        if (!*slot) ctx.Error("'" + path + "' has no component of the field's type");
                    }
                } else {
                    // Always false in this branch, as polymorphic types were handled above. It
                    // depends on P, so it stops compilation only when a field of an unsupported
                    // pointer type is bound.
                    static_assert(std::is_polymorphic_v<P>, "reference fields point to objects, components, interfaces or assets");
                }
            });
        }
    } else if constexpr (IsVector<T>::value || IsList<T>::value) {
        std::size_t size;
        if (!AsArray(j, size)) { ctx.Error("expected array, got " + JsonKind(j)); return; }
        // Cleared first so that elements start from their default values instead of keeping old
        // ones with the same index.
        out.clear();
        // Sized once before any element is read: an element that is a reference stores its own
        // address for later, and growing a vector in the loop would leave that address dangling.
        out.resize(size);
        std::size_t i = 0;
        for (auto& elem : out) {
            // The index is pushed for the time the element is read; push and pop must stay paired
            // on every path.
            ctx.PushField(IndexLabel(i));
            ReadValue(elem, Element(j, i), ctx);
            ctx.PopField();
            ++i;
        }
    } else if constexpr (IsStdArray<T>::value) {
        std::size_t size;
        if (!AsArray(j, size)) { ctx.Error("expected array, got " + JsonKind(j)); return; }
        // Too many entries are refused before anything is written. Fewer are fine: [1, 2] for an
        // array of three leaves the third as it was.
        if (size > IsStdArray<T>::size) { ctx.Error("array has " + std::to_string(size) + " entries, at most " + std::to_string(IsStdArray<T>::size) + " allowed"); return; }
        for (std::size_t i = 0; i < size; ++i) {
            ctx.PushField(IndexLabel(i));
            ReadValue(out[i], Element(j, i), ctx);
            ctx.PopField();
        }
    } else if constexpr (IsBoundEvent<T>::value) {
        // Kept like a reference slot: the event must stay at this address until the calls are
        // resolved.
        T* ev = &out;
        // The old calls are cleared only once the new list arrives, so a malformed list leaves
        // them in place.
        ReadBoundCalls(j, ctx, [ev](std::vector<ResolvedCall> calls) { ev->boundCalls().clear(); AssignCalls(*ev, std::move(calls)); });
    } else {
        // Any other type is treated as a registered record. If it was never registered, that shows
        // as a load error and not at compile time.
        ReadRecord(std::type_index(typeid(T)), &out, j, ctx);
    }
}

template <class... A> void AssignCalls(BoundEventT<A...>& ev, std::vector<ResolvedCall> calls) {
    for (auto& rc : calls) {
        BoundCall<A...> bc;
        bc.description = rc.description;
        // Copied so that the bound call owns its function; the calls vector is gone after this
        // method.
        auto fn = rc.call;
        bc.call = [fn](A... args) {
            // An event without arguments passes null, and the target then uses its fixed or zero
            // argument.
            if constexpr (sizeof...(A) == 0) {
                fn(nullptr);
            } else {
                // Only the first argument is passed on: an event with an int and a string hands
                // its target the int.
                ArgValue v = ToArg(std::get<0>(std::forward_as_tuple(args...)));
                fn(&v);
            }
        };
        ev.boundCalls().push_back(std::move(bc));
    }
}

// Classifies a parameter after dropping const and reference, so const std::string& counts as
// String. None means the type cannot be bound, and method() refuses it at compile time. The order
// of the tests has to agree with ToArg and FromArg.
template <class A> constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<D>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, const char*>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, GameObject*>) return ArgKind::Object;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_pointer_t<D>>) return ArgKind::Component;
    else return ArgKind::None;
}

// Unpacks an argument at the moment the event fires. A value of another kind gives zero, false, an
// empty string or null and no error, so the method is still called; a component of the wrong class
// becomes null through the dynamic_cast.
template <class A> std::remove_cvref_t<A> FromArg(const ArgValue& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return std::holds_alternative<bool>(v) ? std::get<bool>(v) : false;
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return std::holds_alternative<int>(v) ? static_cast<D>(std::get<int>(v)) : D{};
    else if constexpr (std::is_floating_point_v<D>) {
        if (std::holds_alternative<float>(v)) return std::get<float>(v);
        // An int is accepted for a float parameter, so 3 arrives as 3.0. The reverse does not
        // hold: a float sent to an int parameter gives 0.
        if (std::holds_alternative<int>(v)) return static_cast<D>(std::get<int>(v));
        return D{};
    } else if constexpr (std::is_same_v<D, std::string>) return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : std::string();
    else if constexpr (std::is_same_v<D, GameObject*>) return std::holds_alternative<GameObject*>(v) ? std::get<GameObject*>(v) : nullptr;
    else if constexpr (std::is_pointer_v<D>) return std::holds_alternative<Component*>(v) ? dynamic_cast<D>(std::get<Component*>(v)) : nullptr;
    else return D{};
}

}  // namespace detail

// Declares the fields, methods, order and validation hooks of one type.
template <class T>
class ClassBinder {
public:
    // Keeps a reference, so info must outlive the binder. The declaring methods return the binder
    // itself so that calls can be chained.
    explicit ClassBinder(TypeInfo& info) : _info(info) {}

    // C is the class that declares the member, which may be a base of T, so inherited members can
    // be bound directly.
    template <class M, class C> ClassBinder& field(const char* name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "a field of this type or of a base");
        FieldInfo f;
        f.name = name;
        f.kind = detail::KindName<M>();
        // The void pointer must first become a T pointer, the type it was made from, and only then
        // the base C; a direct cast to C could miss the address when C does not come first in T.
        f.read = [member](void* obj, const Json& v, LoadContext& ctx) { detail::ReadValue(static_cast<C&>(*static_cast<T*>(obj)).*member, v, ctx); };
        for (auto& existing : _info.fields)
            if (existing.name == f.name) {
                // Binding a name again replaces the earlier entry in its place, so a type can
                // change how an inherited field is read.
                existing = std::move(f);
                return *this;
            }
        _info.fields.push_back(std::move(f));
        return *this;
    }

    // A method without parameters; its return value is dropped. Methods are appended without a
    // check for duplicates, because FindMethod searches from the end and finds the latest.
    template <class R> ClassBinder& method(const char* name, R (T::*fn)()) {
        MethodInfo m;
        m.name = name;
        m.arg = ArgKind::None;
        // self must really be a T. The callers see to it by taking the method from the type info
        // of the component they pass.
        m.call = [fn](Component* self, const ArgValue&) { (static_cast<T*>(self)->*fn)(); };
        _info.methods.push_back(std::move(m));
        return *this;
    }
    template <class R, class A> ClassBinder& method(const char* name, R (T::*fn)(A)) {
        static_assert(detail::ArgKindOf<A>() != ArgKind::None, "bindable methods take int, float, string, bool, an object or a component");
        MethodInfo m;
        m.name = name;
        m.arg = detail::ArgKindOf<A>();
        // The argument is converted on each call, since it may come from the event and change
        // every time.
        m.call = [fn](Component* self, const ArgValue& a) { (static_cast<T*>(self)->*fn)(detail::FromArg<A>(a)); };
        _info.methods.push_back(std::move(m));
        return *this;
    }

    // Inherits the fields, methods, order and checks of a registered base type.
    template <class B> ClassBinder& base() {
        static_assert(std::is_base_of_v<B, T>);
        // Ensure binds B now if that has not happened yet, so it does not matter which of the two
        // types was registered first.
        TypeInfo* b = TypeRegistry::Get().Ensure(std::type_index(typeid(B)));
        // An unregistered base adds nothing, and the chain goes on.
        if (!b) return *this;
        for (auto& f : b->fields) {
            FieldInfo copy = f;
            auto read = f.read;
            // B's reader expects the address of a B, while it is handed that of a T. The wrapper
            // converts between them, which matters when B is not the first base of T. Methods and
            // checks below are wrapped for the same reason.
            copy.read = [read](void* obj, const Json& v, LoadContext& ctx) { read(static_cast<B*>(static_cast<T*>(obj)), v, ctx); };
            _info.fields.push_back(std::move(copy));
        }
        // Inherited methods go in at this point, so methods that T declares after base() are found
        // before them.
        for (auto& m : b->methods) {
            MethodInfo copy = m;
            auto call = m.call;
            copy.call = [call](Component* self, const ArgValue& a) { call(static_cast<B*>(static_cast<T*>(self)), a); };
            _info.methods.push_back(std::move(copy));
        }
        for (auto& v : b->validators) {
            auto fn = v;
            _info.validators.push_back([fn](const void* obj, ValidationReport& r) { fn(static_cast<const B*>(static_cast<const T*>(obj)), r); });
        }
        for (auto& v : b->loadChecks) {
            auto fn = v;
            _info.loadChecks.push_back([fn](const void* obj, ValidationReport& r) { fn(static_cast<const B*>(static_cast<const T*>(obj)), r); });
        }
        // Overwrites the order set so far, so a type that wants its own must call order() after
        // base().
        _info.executionOrder = b->executionOrder;
        return *this;
    }

    ClassBinder& order(int executionOrder) {
        _info.executionOrder = executionOrder;
        return *this;
    }

    ClassBinder& validate(std::function<void(const T&, ValidationReport&)> fn) {
        // The typed function is wrapped to take a void pointer, so one list can serve all types;
        // obj has to point at a T. Repeated calls add further hooks.
        _info.validators.push_back([fn](const void* obj, ValidationReport& r) { fn(*static_cast<const T*>(obj), r); });
        return *this;
    }

    ClassBinder& checkOnLoad(std::function<void(const T&, ValidationReport&)> fn) {
        // Kept in a list of its own, apart from the validators, so the two sets can be run
        // separately.
        _info.loadChecks.push_back([fn](const void* obj, ValidationReport& r) { fn(*static_cast<const T*>(obj), r); });
        return *this;
    }

    TypeInfo& info() { return _info; }

private:
    TypeInfo& _info;
};

namespace detail {
// A hook counts as defined when T or a base between it and Component overrides it; a hook the
// binder cannot name (not public) counts as defined.
#define ENGINE_HOOK_BIT(T, hook, bit)                                                             \
    [] {                                                                                          \
        if constexpr (requires { &T::hook; })                                                     \
            return std::is_same_v<decltype(&T::hook), void (Component::*)()> ? 0u : unsigned(bit); \
        else                                                                                      \
            return unsigned(bit);                                                                 \
    }()
// The type of &T::hook names the class that declares the hook. If nothing below Component
// overrides it, the type is still a pointer to a Component member and the bit stays 0. This form
// is for hooks that take a reference argument.
#define ENGINE_CONTACT_HOOK_BIT(T, hook, Arg, bit)                                                     \
    [] {                                                                                               \
        if constexpr (requires { &T::hook; })                                                          \
            return std::is_same_v<decltype(&T::hook), void (Component::*)(Arg&)> ? 0u : unsigned(bit); \
        else                                                                                           \
            return unsigned(bit);                                                                      \
    }()
// Collects the bits at compile time. A type that overrides only Update gets kHookUpdate alone; a
// private override gets its bit too, since the requires test fails and the fallback sets it. A new
// hook needs a line here to get its bit.
template <class T> constexpr unsigned HooksOf() {
    return ENGINE_HOOK_BIT(T, FixedUpdate, kHookFixedUpdate) | ENGINE_HOOK_BIT(T, Update, kHookUpdate) |
           ENGINE_HOOK_BIT(T, LateUpdate, kHookLateUpdate) |
           ENGINE_CONTACT_HOOK_BIT(T, OnTriggerEnter2D, Collider2D, kHookTriggerEnter2D) |
           ENGINE_CONTACT_HOOK_BIT(T, OnTriggerStay2D, Collider2D, kHookTriggerStay2D) |
           ENGINE_CONTACT_HOOK_BIT(T, OnTriggerExit2D, Collider2D, kHookTriggerExit2D) |
           ENGINE_CONTACT_HOOK_BIT(T, OnCollisionEnter2D, Collision2D, kHookCollisionEnter2D);
}
#undef ENGINE_CONTACT_HOOK_BIT
#undef ENGINE_HOOK_BIT

// The bind function stored by the registration macro. It sets the general facts about T first and
// then lets T::Bind add fields, methods and checks.
template <class T> void BindType(TypeInfo& info) {
    info.type = std::type_index(typeid(T));
    if constexpr (std::is_base_of_v<Component, T>) {
        info.isComponent = true;
        // T needs a default constructor that can be reached from here.
        info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
        // Gives the address of the T itself as a void pointer, which is what the field readers and
        // checks cast back from. The address of the Component part may differ, so it cannot stand
        // in for this one.
        info.exact = [](Component* c) -> void* { return static_cast<T*>(c); };
        info.hooks = HooksOf<T>();
    } else if constexpr (std::is_base_of_v<DataAsset, T>) {
        info.isDataAsset = true;
        // The shared pointer is created from a T pointer, so it deletes the object as a T.
        info.createAsset = [] { return std::shared_ptr<DataAsset>(new T()); };
    }
    // A type that is neither a component nor a data asset gets here with no factory set, and
    // serves as a record inside other types' fields.
    ClassBinder<T> b(info);
    T::Bind(b);
}
}  // namespace detail

}  // namespace engine

// Registers a component, record or data-asset type with a static Bind(ClassBinder<T>&).
#define ENGINE_CONCAT_INNER(a, b) a##b
// The extra level makes the preprocessor expand __LINE__ to its number before the parts are
// joined.
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
// Registers T as a side effect of initialising a static bool. The line number keeps the variable
// names apart, so two registrations in one file need separate lines. #T stores the name as
// written, so the namespace has to be spelled out for lookups by full name to work.
#define ENGINE_REGISTER_TYPE(T) \
    static const bool ENGINE_CONCAT(_engine_registered_, __LINE__) = \
        ::engine::TypeRegistry::Add(#T, std::type_index(typeid(T)), &::engine::detail::BindType<T>)
#define ENGINE_REGISTER_COMPONENT(T) ENGINE_REGISTER_TYPE(T)
