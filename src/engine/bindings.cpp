/*
 * Resolves a script's "Class.member" text to a bound class, finds the live object it applies to,
 * and calls or sets the member with arguments given as words. Both call and set split the name,
 * look up the class, then the member, and only then ask for an instance, so the first step that
 * fails decides the BindResult. A class must have gone through ClassDB::add before a lookup can
 * find it.
 */
#include "engine/bindings.h"

#include "engine/game_object.h"
#include "engine/scene_manager.h"

namespace rs {

namespace bind_detail {

bool parseInt(const std::string& s, long long& out) {
    try {
        size_t used = 0;
        out = std::stoll(s, &used);
        // stoll stops at the first character it cannot use: "12x" gives 12 with used 2 against
        // size 3, so it is refused. Text with no number, or one out of range, throws instead.
        return used == s.size();
    } catch (...) {
        return false;
    }
}

bool parseFloat(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        // stod also accepts "inf" and "nan", so being finite is a separate condition.
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}

bool parseBool(const std::string& s, bool& out) {
    if (s == "true" || s == "1") {
        out = true;
        return true;
    }
    if (s == "false" || s == "0") {
        out = false;
        return true;
    }
    return false;
}

}  // namespace bind_detail

namespace {

// Only the first dot splits: "A.b.c" gives class "A" and member "b.c", while ".b" and "A." are
// refused.
bool split(const std::string& qualified, std::string& cls, std::string& member) {
    size_t dot = qualified.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == qualified.size()) return false;
    cls = qualified.substr(0, dot);
    member = qualified.substr(dot + 1);
    return true;
}

// The one instance a member needs: none or several is the caller's error.
BindResult single(const SceneManager& sm, const BoundClass& c, Object*& out) {
    std::vector<Object*> live = c.instances(sm);
    if (live.empty()) return BindResult::NoInstance;
    if (live.size() > 1) return BindResult::MoreThanOne;
    out = live.front();
    return BindResult::Ok;
}

}  // namespace

std::map<std::string, BoundClass>& ClassDB::classes() {
    // Built on first use, so a registration made during static initialisation still finds a
    // constructed map.
    static std::map<std::string, BoundClass> all;
    return all;
}

const BoundClass* ClassDB::find(const std::string& name) {
    auto it = classes().find(name);
    return it == classes().end() ? nullptr : &it->second;
}

std::vector<Object*> ClassDB::liveComponents(const SceneManager& sm, bool (*is)(Object*)) {
    std::vector<Object*> out;
    auto& manager = const_cast<SceneManager&>(sm);
    for (Scene* scene : {&manager.persistent(), &manager.active()})
        for (const auto& obj : scene->objects()) {
            // An object waiting for destruction no longer counts, so its replacement can already
            // be the single instance.
            if (obj->isPendingDestroy()) continue;
            for (const auto& comp : obj->components())
                if (is(comp.get())) out.push_back(comp.get());
        }
    return out;
}

BindResult ClassDB::call(const SceneManager& sm, const std::string& qualified, const BindArgs& args,
                         std::optional<std::string>& result) {
    std::string cls, member;
    if (!split(qualified, cls, member)) return BindResult::NoSuchMember;
    const BoundClass* c = find(cls);
    if (!c) return BindResult::NoSuchClass;
    auto it = c->ops.find(member);
    if (it == c->ops.end()) return BindResult::NoSuchMember;
    const BoundClass::Overload* chosen = nullptr;
    // The scan does not stop at a match: of two overloads with equal arity, the one registered
    // last wins.
    for (const auto& o : it->second)
        if (o.arity == args.size()) chosen = &o;
    if (!chosen) return BindResult::BadArguments;
    Object* target = nullptr;
    if (BindResult r = single(sm, *c, target); r != BindResult::Ok) return r;
    return chosen->fn(target, args, result) ? BindResult::Ok : BindResult::BadArguments;
}

BindResult ClassDB::set(const SceneManager& sm, const std::string& qualified, const std::string& value) {
    std::string cls, member;
    if (!split(qualified, cls, member)) return BindResult::NoSuchMember;
    const BoundClass* c = find(cls);
    if (!c) return BindResult::NoSuchClass;
    auto it = c->fields.find(member);
    if (it == c->fields.end()) return BindResult::NoSuchMember;
    Object* target = nullptr;
    // A static field ignores its target, so it can be set with no instance or with several, and
    // target stays null.
    if (!it->second.isStatic)
        if (BindResult r = single(sm, *c, target); r != BindResult::Ok) return r;
    return it->second.set(target, value) ? BindResult::Ok : BindResult::BadArguments;
}

nlohmann::json ClassDB::fieldsJson(const SceneManager& sm, const std::string& className) {
    nlohmann::json out = nlohmann::json::object();
    const BoundClass* c = find(className);
    if (!c) return out;
    Object* target = nullptr;
    bool haveOne = single(sm, *c, target) == BindResult::Ok;
    for (const auto& [name, f] : c->fields)
        if (f.isStatic || haveOne) out[name] = f.get(target);
    return out;
}

}  // namespace rs
