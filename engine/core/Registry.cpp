/*
 * Keeps the table of bindable types and turns JSON into field values, references and callable
 * event targets. Types enter the table with a bind function that is only stored; the first lookup
 * runs them all, and lookups by name or type then use the finished TypeInfo. The readers report
 * problems to the LoadContext and mostly carry on, so one load can show several errors. Event
 * calls are handled in two stages: their shape is checked at once, while targets, methods and
 * arguments are resolved in deferred work.
 */
#include "engine/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

// The result points into fields, so it holds only while that vector is not changed.
const FieldInfo* TypeInfo::FindField(const std::string& n) const {
    for (auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
    // Later entries (a derived type's own) win over inherited ones.
    for (auto it = methods.rbegin(); it != methods.rend(); ++it)
        if (it->name == n) return &*it;
    return nullptr;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry r;
    return r;
}

// A function-local static is built on first use. Registration runs during static initialisation in
// other source files, whose order is not fixed, so a plain global might not exist yet.
std::vector<TypeRegistry::Entry>& TypeRegistry::entries() {
    static std::vector<Entry> e;
    return e;
}

// The constant true lets the registration macro call this as the initialiser of a static bool.
bool TypeRegistry::Add(const char* name, std::type_index type, BindFn bind) {
    std::string n = name;
    // The name arrives as spelled in the macro, so ::game::Door is stored as game::Door, and
    // spaces inside a template name do not matter.
    n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
    if (n.rfind("::", 0) == 0) n = n.substr(2);
    // bind is not run here, because a base type it needs may not have been added yet.
    Get().entries().push_back(Entry{n, type, bind, nullptr, false});
    return true;
}

// Binds one type on demand and returns its info, or null for a type that was never added. The info
// lives on the heap, so the returned pointer survives growth of the entries vector.
TypeInfo* TypeRegistry::Ensure(std::type_index t) {
    for (auto& e : entries()) {
        if (e.type != t) continue;
        if (!e.bound) {
            // Marked before bind runs: bind may come back here for a base type, and a request for
            // the same type must end instead of recursing without limit.
            e.bound = true;
            e.info = std::make_unique<TypeInfo>();
            e.info->name = e.name;
            e.bind(*e.info);
        }
        return e.info.get();
    }
    return nullptr;
}

void TypeRegistry::BindAll() {
    // _binding stops re-entry when a bind function performs a lookup. Comparing the counts makes
    // repeated calls cheap and still notices types added after the last pass.
    if (_binding || _boundCount == entries().size()) return;
    _binding = true;
    for (std::size_t i = 0; i < entries().size(); ++i) Ensure(entries()[i].type);
    // Old name results are dropped, since a new type can make an unknown short name known or a
    // unique one ambiguous.
    _byName.clear();
    _byType.clear();
    for (auto& e : entries()) _byType[e.type] = e.info.get();
    _boundCount = entries().size();
    _binding = false;
}

const TypeInfo* TypeRegistry::Find(const std::string& rawName) {
    BindAll();
    // Results are cached under the spelling that was asked for, null included, so an unknown name
    // is not searched again.
    if (auto it = _byName.find(rawName); it != _byName.end()) return it->second;
    std::string name = rawName;
    // Scene data may write game.Door for game::Door.
    for (std::size_t p; (p = name.find('.')) != std::string::npos;) name.replace(p, 1, "::");
    const TypeInfo* shortMatch = nullptr;
    int shortCount = 0;
    for (auto& e : entries()) {
        if (e.name == name) {
            // Nothing is cached while binding runs, because entries not yet bound still have a
            // null info.
            if (!_binding) _byName[rawName] = e.info.get();
            return e.info.get();
        }
        auto pos = e.name.rfind("::");
        if (pos != std::string::npos && e.name.substr(pos + 2) == name) {
            shortMatch = e.info.get();
            ++shortCount;
        }
    }
    // A short name counts only when it is unique: Door finds game::Door, but with ui::Door
    // registered as well shortCount is 2 and the result is null.
    const TypeInfo* found = shortCount == 1 ? shortMatch : nullptr;
    if (!_binding) _byName[rawName] = found;
    return found;
}

const TypeInfo* TypeRegistry::Find(std::type_index t) {
    // The type map is filled at the end of BindAll, so a bind function that looks up a type here
    // sees only an earlier pass; Ensure binds on the spot instead.
    BindAll();
    auto it = _byType.find(t);
    return it == _byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
    BindAll();
    std::vector<const TypeInfo*> out;
    for (auto& e : entries()) out.push_back(e.info.get());
    return out;
}

namespace detail {

std::string JsonKind(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "int";
        case Json::value_t::number_float: return "float";
        case Json::value_t::string: return "string";
        case Json::value_t::array: return "array";
        case Json::value_t::object: return "object";
        default: return "value";
    }
}

std::string IndexLabel(std::size_t i) { return "[" + std::to_string(i) + "]"; }

bool AsFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Checked before the cast, since converting a double outside the float range is undefined.
    // Precision may still be lost, as with 0.1.
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}

bool AsIntegerIn(const Json& j, long double lo, long double hi, long double& out) {
    long double v = 0;
    // Unsigned is tested first because is_number_integer is true for it as well, and a value above
    // the long long range must not be read as signed.
    if (j.is_number_unsigned()) v = static_cast<long double>(j.get<unsigned long long>());
    else if (j.is_number_integer()) v = static_cast<long double>(j.get<long long>());
    else if (j.is_number_float()) v = j.get<double>();
    else return false;
    // Whole floats pass: 3.0 is taken as 3, while 3.5 fails the trunc test and 300 fails the upper
    // bound of a 0 to 255 range.
    if (!std::isfinite(v) || v != std::trunc(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

bool AsInteger(const Json& j, long long& out) {
    if (!j.is_number_integer()) return false;
    out = j.get<long long>();
    return true;
}

bool AsWholeFloat(const Json& j, double& out) {
    if (!j.is_number_float()) return false;
    const double d = j.get<double>();
    if (!std::isfinite(d) || d != std::trunc(d)) return false;
    out = d;
    return true;
}

bool AsNumber(const Json& j, double& out) {
    if (!j.is_number()) return false;
    out = j.get<double>();
    return true;
}

bool AsString(const Json& j, std::string& out) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool AsArray(const Json& j, std::size_t& size) {
    if (!j.is_array()) return false;
    size = j.size();
    return true;
}

bool IsNull(const Json& j) { return j.is_null(); }

// i must be below the array's size; indexing a const Json array does no bounds check.
const Json& Element(const Json& array, std::size_t i) { return array[i]; }

void ReadBool(bool& out, const Json& j, LoadContext& ctx) {
    // Besides true and false, the integers 0 and 1 are taken; 2 or 1.0 is an error and leaves out
    // as it was.
    if (j.is_boolean()) out = j.get<bool>();
    else if (j.is_number_integer() && (j.get<long long>() == 0 || j.get<long long>() == 1)) out = j.get<long long>() == 1;
    else ctx.Error("expected bool, got " + JsonKind(j));
}

void ReadString(std::string& out, const Json& j, LoadContext& ctx) {
    if (j.is_string()) out = j.get<std::string>();
    else ctx.Error("expected string, got " + JsonKind(j));
}

// out must point at an object of exactly the given type, because each field's read casts the void
// pointer back to it. Keys that are absent leave their fields at their current values.
void ReadRecord(std::type_index type, void* out, const Json& j, LoadContext& ctx) {
    const TypeInfo* info = TypeRegistry::Get().Find(type);
    if (!info) { ctx.Error("record type is not registered"); return; }
    if (!j.is_object()) { ctx.Error("expected an object of " + info->name + ", got " + JsonKind(j)); return; }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        // An unknown key is reported and passed over, so the remaining fields are still read.
        if (!f) { ctx.Error("unknown field '" + it.key() + "' of " + info->name); continue; }
        ctx.PushField(it.key());
        f->read(out, it.value(), ctx);
        ctx.PopField();
    }
}

bool ReadVec2(const Json& j, Vec2& out) {
    // Filled apart from out, so a bad second number does not leave out half changed.
    Vec2 v{};
    if (!j.is_array() || j.size() != 2 || !AsFloat(j[0], v.x) || !AsFloat(j[1], v.y)) return false;
    out = v;
    return true;
}

bool ReadVec3(const Json& j, Vec3& out) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) return false;
    // z starts at 0, so [1, 2] gives (1, 2, 0) whatever out held before.
    Vec3 v{};
    if (!AsFloat(j[0], v.x) || !AsFloat(j[1], v.y) || (j.size() == 3 && !AsFloat(j[2], v.z))) return false;
    out = v;
    return true;
}

void SplitReference(const std::string& ref, std::string& path, std::string& typeName) {
    // Gate#Door gives path Gate and type Door; without a hash the type is empty. Only the first
    // hash splits.
    auto hash = ref.find('#');
    if (hash == std::string::npos) {
        path = ref;
        typeName.clear();
    } else {
        path = ref.substr(0, hash);
        typeName = ref.substr(hash + 1);
    }
}

Component* FindComponentByType(GameObject* obj, const std::string& typeName) {
    // May be null for an unknown or ambiguous name; the comparison by full name below still
    // applies. The match is on the component's own type, so a derived component is not found under
    // its base's name.
    const TypeInfo* want = TypeRegistry::Get().Find(typeName);
    for (auto& c : obj->components()) {
        const TypeInfo* t = c->state().type;
        if (!t) continue;
        if (t == want || t->name == typeName) return c.get();
    }
    return nullptr;
}

// Turns a fixed argument from the data into the kind the method takes. When ok comes back false an
// error has already been reported, and the empty result must not be used.
ArgValue ReadArgument(ArgKind kind, const Json& j, LoadContext& ctx, bool& ok) {
    ok = true;
    switch (kind) {
        case ArgKind::Int:
            // The integer test shuts out 3.0, which AsIntegerIn alone would accept.
            if (long double v = 0; j.is_number_integer() &&
                AsIntegerIn(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v))
                return static_cast<int>(v);
            break;
        case ArgKind::Float:
            if (float f = 0; AsFloat(j, f)) return f;
            break;
        case ArgKind::String:
            if (j.is_string()) return j.get<std::string>();
            break;
        case ArgKind::Bool:
            if (j.is_boolean()) return j.get<bool>();
            break;
        case ArgKind::Object:
        case ArgKind::Component:
            if (j.is_string()) {
                std::string path, typeName;
                SplitReference(j.get<std::string>(), path, typeName);
                GameObject* obj = ctx.ResolveObject(path);
                if (!obj) {
                    ctx.Error("unresolved argument reference '" + j.get<std::string>() + "'");
                    ok = false;
                    return {};
                }
                if (kind == ArgKind::Object) return obj;
                // Without a type name the object's first component is passed.
                Component* c = typeName.empty() ? (obj->components().empty() ? nullptr : obj->components().front().get())
                                                : FindComponentByType(obj, typeName);
                if (!c) {
                    ctx.Error("argument '" + j.get<std::string>() + "' names no component");
                    ok = false;
                    return {};
                }
                return c;
            }
            break;
        case ArgKind::None:
            ok = false;
            ctx.Error("the method takes no argument");
            return {};
    }
    // Each case that breaks out above ends here: the value did not have the wanted kind.
    ok = false;
    ctx.Error("argument has the wrong kind (" + JsonKind(j) + ")");
    return {};
}

void ReadBoundCalls(const Json& j, LoadContext& ctx, std::function<void(std::vector<ResolvedCall>)> done) {
    if (!j.is_array()) {
        ctx.Error("expected an array of calls, got " + JsonKind(j));
        return;
    }
    for (std::size_t i = 0; i < j.size(); ++i) {
        const Json& c = j[i];
        // One malformed entry refuses the whole list: nothing is deferred and done is never
        // called.
        if (!c.is_object() || !c.contains("target") || !c["target"].is_string() || !c.contains("method") || !c["method"].is_string()) {
            ctx.Error("call [" + std::to_string(i) + "] needs \"target\" and \"method\" strings");
            return;
        }
        // Unknown keys are errors, so a misspelt arg does not silently turn into a call without
        // one.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "arg") {
                ctx.Error("call [" + std::to_string(i) + "] has an unknown key '" + it.key() + "'");
                return;
            }
    }
    // The calls are read in place: both loaders run deferred work while the document is held
    // (the scene loader before it lets go of the scene, the asset reader at once).
    ctx.Defer([list = &j, &ctx, done = std::move(done)]() {
        // From here on a bad call is reported and skipped, the others are kept, and done runs once
        // with those that resolved, which may be none.
        std::vector<ResolvedCall> calls;
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& c = (*list)[i];
            std::string ref = c["target"].get<std::string>(), method = c["method"].get<std::string>();
            std::string at = "call [" + std::to_string(i) + "]: ";
            std::string path, typeName;
            SplitReference(ref, path, typeName);
            GameObject* obj = ctx.ResolveObject(path);
            if (!obj) {
                ctx.Error(at + "unresolved call target '" + ref + "'");
                continue;
            }
            ResolvedCall rc;
            rc.description = ref + "." + method;
            // The object can be destroyed before the event fires, so the raw pointer is used only
            // after this token shows it is still alive.
            std::weak_ptr<void> life = obj->lifeToken();
            // SetActive belongs to the object and not to a component, so it has its own path.
            // Without a type in the reference it wins over a component method of that name.
            if (typeName.empty() && method == "SetActive") {
                bool hasArg = c.contains("arg");
                if (hasArg && !c["arg"].is_boolean()) {
                    ctx.Error(at + "SetActive takes a bool");
                    continue;
                }
                bool value = hasArg && c["arg"].get<bool>();
                rc.dynamicKind = hasArg ? ArgKind::None : ArgKind::Bool;
                rc.call = [obj, life, hasArg, value](const ArgValue* dyn) {
                    if (life.expired()) return;
                    bool v = value;
                    // Only a call without a fixed argument listens to the event. If the event
                    // brings no bool, v stays false and the object is switched off.
                    if (!hasArg && dyn && std::holds_alternative<bool>(*dyn)) v = std::get<bool>(*dyn);
                    obj->SetActive(v);
                };
                calls.push_back(std::move(rc));
                continue;
            }
            Component* target = nullptr;
            const MethodInfo* m = nullptr;
            if (!typeName.empty()) {
                target = FindComponentByType(obj, typeName);
                if (!target) {
                    ctx.Error(at + "'" + path + "' has no component " + typeName);
                    continue;
                }
                m = target->state().type ? target->state().type->FindMethod(method) : nullptr;
            } else {
                for (auto& comp : obj->components()) {
                    // m is assigned inside the test, so the first component with such a method
                    // wins, and m stays null when none has it.
                    if (comp->state().type && (m = comp->state().type->FindMethod(method))) {
                        target = comp.get();
                        break;
                    }
                }
            }
            if (!m) {
                ctx.Error(at + "no bindable method '" + method + "' on '" + ref + "'");
                continue;
            }
            ArgValue fixed;
            bool hasArg = c.contains("arg");
            if (hasArg) {
                bool ok;
                ctx.PushField("[" + std::to_string(i) + "].arg");
                fixed = ReadArgument(m->arg, c["arg"], ctx, ok);
                ctx.PopField();
                if (!ok) continue;
                // With arg 5 the text reads, for example, Gate#Door.Open(5).
                rc.description += std::string("(") + c["arg"].dump() + ")";
            }
            rc.dynamicKind = hasArg ? ArgKind::None : m->arg;
            std::weak_ptr<void> clife = target->lifeToken();
            auto call = m->call;
            ArgKind kind = m->arg;
            rc.call = [target, clife, call, fixed, hasArg, kind](const ArgValue* dyn) {
                if (clife.expired()) return;
                // A fixed argument beats the event's. With neither, fixed is an empty ArgValue,
                // which FromArg turns into the parameter's zero value.
                if (kind == ArgKind::None || hasArg || !dyn) {
                    call(target, fixed);
                    return;
                }
                call(target, *dyn);
            };
            calls.push_back(std::move(rc));
        }
        done(std::move(calls));
    });
}

}  // namespace detail
}  // namespace engine
