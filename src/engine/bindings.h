// What scripts may call or set on a class. Each class declares its own members next to itself
// (`static void bind(ClassBinder<T>&)` in its .cpp); the runner and the state dump only look
// names up in the ClassDB. Arguments arrive as words and are parsed by the member's own types.
#pragma once
#include <atomic>
#include <cmath>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/ref.h"

namespace rs {

class SceneManager;
class Object;

using BindArgs = std::vector<std::string>;

// An enum is spelt by name when its header declares `enumNames(E)` (found by lookup beside the
// enum) returning the names in value order from 0; a number is always accepted.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    {enumNames(e)};
};

namespace bind_detail {

bool parseInt(const std::string& s, long long& out);
bool parseFloat(const std::string& s, double& out);
bool parseBool(const std::string& s, bool& out);

template <class T>
bool parse(const std::string& s, T& out) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, bool>) {
        return parseBool(s, out);
    } else if constexpr (std::is_integral_v<U>) {
        long long v = 0;
        if (!parseInt(s, v) || v < static_cast<long long>(std::numeric_limits<U>::min()) ||
            v > static_cast<long long>(std::numeric_limits<U>::max()))
            return false;
        out = static_cast<U>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<U>) {
        double v = 0;
        if (!parseFloat(s, v) || std::fabs(v) > static_cast<double>(std::numeric_limits<U>::max())) return false;
        out = static_cast<U>(v);
        return true;
    } else if constexpr (std::is_same_v<U, std::string>) {
        out = s;
        return true;
    } else if constexpr (std::is_enum_v<U>) {
        if constexpr (NamedEnum<U>) {
            int i = 0;
            for (const auto& name : enumNames(U{})) {
                if (s == name) {
                    out = static_cast<U>(i);
                    return true;
                }
                ++i;
            }
        }
        long long v = 0;
        if (!parseInt(s, v) || v < INT32_MIN || v > INT32_MAX) return false;
        out = static_cast<U>(static_cast<int>(v));
        return true;
    } else {
        static_assert(sizeof(U) == 0, "a bound member takes bool, int, float, string or an enum");
    }
}

template <class T>
nlohmann::json toJson(const T& v) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<int>(v);
    else
        return v;
}

template <class R>
std::optional<std::string> describe(const R& r) {
    if constexpr (std::is_same_v<R, bool>)
        return std::string(r ? "true" : "false");
    else if constexpr (std::is_same_v<R, std::string>)
        return r;
    else if constexpr (std::is_enum_v<R>)
        return std::to_string(static_cast<int>(r));
    else
        return std::to_string(r);
}

// The argument types of a member function or a lambda taking (T&, Args...).
template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> {
    using Args = std::tuple<A...>;
};

}  // namespace bind_detail

enum class BindResult { Ok, NoSuchClass, NoSuchMember, NoInstance, MoreThanOne, BadArguments };

// One class as scripts see it, type-erased.
struct BoundClass {
    using Op = std::function<bool(Object*, const BindArgs&, std::optional<std::string>& result)>;
    struct Overload {
        size_t arity;
        Op fn;
    };
    struct Field {
        bool isStatic;
        std::function<nlohmann::json(Object*)> get;
        std::function<bool(Object*, const std::string&)> set;
    };
    std::string name;
    // With a static single instance: it, or empty. Without: every live one in the open scenes.
    std::function<std::vector<Object*>(const SceneManager&)> instances;
    bool hasStatic = false;
    std::map<std::string, std::vector<Overload>> ops;
    std::map<std::string, Field> fields;  // in name order: the dump lists them so
};

template <class T>
class ClassBinder {
public:
    explicit ClassBinder(BoundClass& c) : c_(c) {}

    // The static single instance scripts reach (`instance` or `Instance`).
    ClassBinder& instance(Ref<T>* staticRef) {
        c_.hasStatic = true;
        c_.instances = [staticRef](const SceneManager&) {
            std::vector<Object*> out;
            if (T* t = staticRef->get()) out.push_back(t);
            return out;
        };
        return *this;
    }

    // A public operation: a member function, or a lambda taking (T&, args...).
    template <class F>
    ClassBinder& op(const std::string& name, F f) {
        using Args = typename bind_detail::Signature<F>::Args;
        if constexpr (std::is_member_function_pointer_v<F>)
            addOp(
                name, [f](T& t, auto&&... a) { return (t.*f)(a...); }, static_cast<Args*>(nullptr));
        else
            addLambda(name, f, static_cast<Args*>(nullptr));
        return *this;
    }

    template <class V, class C>
    ClassBinder& field(const std::string& name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        c_.fields[name] =
            BoundClass::Field{false, [member](Object* o) { return bind_detail::toJson(static_cast<T*>(o)->*member); },
                              [member](Object* o, const std::string& s) {
                                  V v{};
                                  if (!bind_detail::parse(s, v)) return false;
                                  static_cast<T*>(o)->*member = v;
                                  return true;
                              }};
        return *this;
    }

    template <class V>
    ClassBinder& staticField(const std::string& name, V* global) {
        c_.fields[name] = BoundClass::Field{true, [global](Object*) { return bind_detail::toJson(*global); },
                                            [global](Object*, const std::string& s) {
                                                V v{};
                                                if (!bind_detail::parse(s, v)) return false;
                                                *global = v;
                                                return true;
                                            }};
        return *this;
    }
    template <class V>
    ClassBinder& staticField(const std::string& name, std::atomic<V>* global) {
        c_.fields[name] = BoundClass::Field{true, [global](Object*) { return bind_detail::toJson(global->load()); },
                                            [global](Object*, const std::string& s) {
                                                V v{};
                                                if (!bind_detail::parse(s, v)) return false;
                                                global->store(v);
                                                return true;
                                            }};
        return *this;
    }

private:
    template <class Call, class... A>
    void addOp(const std::string& name, Call call, std::tuple<A...>*) {
        c_.ops[name].push_back({sizeof...(A), [call](Object* o, const BindArgs& args, std::optional<std::string>& out) {
                                    return invoke(call, *static_cast<T*>(o), args, out, std::index_sequence_for<A...>{},
                                                  static_cast<std::tuple<std::remove_cvref_t<A>...>*>(nullptr));
                                }});
    }
    // A lambda's first parameter is the object itself.
    template <class F, class Self, class... A>
    void addLambda(const std::string& name, F f, std::tuple<Self, A...>*) {
        static_assert(std::is_same_v<std::remove_cvref_t<Self>, T>, "a bound lambda takes the object first");
        addOp(
            name, [f](T& t, auto&&... a) { return f(t, a...); }, static_cast<std::tuple<A...>*>(nullptr));
    }
    template <class Call, size_t... I, class... A>
    static bool invoke(Call& call, T& t, const BindArgs& args, std::optional<std::string>& out,
                       std::index_sequence<I...>, std::tuple<A...>*) {
        std::tuple<A...> values;
        if (!(bind_detail::parse(args[I], std::get<I>(values)) && ...)) return false;
        using R = decltype(call(t, std::get<I>(values)...));
        if constexpr (std::is_void_v<R>)
            call(t, std::get<I>(values)...);
        else
            out = bind_detail::describe(call(t, std::get<I>(values)...));
        return true;
    }

    BoundClass& c_;
};

// Every bound class by name.
class ClassDB {
public:
    // Runs T::bind once; a class registered twice keeps its first declaration.
    template <class T>
    static void add(const std::string& name) {
        auto& all = classes();
        if (all.count(name)) return;
        BoundClass c;
        c.name = name;
        c.instances = [](const SceneManager& sm) {
            return liveComponents(sm, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        };
        ClassBinder<T> binder(c);
        T::bind(binder);
        all.emplace(name, std::move(c));
    }
    static const BoundClass* find(const std::string& name);
    static const std::map<std::string, BoundClass>& all() { return classes(); }

    // "Class.member" split, the instance found, the member called or set.
    static BindResult call(const SceneManager& sm, const std::string& qualified, const BindArgs& args,
                           std::optional<std::string>& result);
    static BindResult set(const SceneManager& sm, const std::string& qualified, const std::string& value);
    // Every field of the class (statics always; instance fields when exactly one instance lives).
    static nlohmann::json fieldsJson(const SceneManager& sm, const std::string& className);

private:
    static std::map<std::string, BoundClass>& classes();
    static std::vector<Object*> liveComponents(const SceneManager& sm, bool (*is)(Object*));
};

}  // namespace rs
