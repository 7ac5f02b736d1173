#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/plugins/JavaValue.h"

namespace engine::plugins {

// One method (or constructor) of a class behind the bridge: its parameter types and a call
// that receives arguments already checked against them.
struct JavaMethod {
    std::string name;
    std::vector<JavaType> parameters;
    JavaType result = JavaType::Void;
    // instance is the native object (nullptr for static methods).
    std::function<JavaValue(void* instance, std::span<const JavaValue> args)> invoke;
};

struct JavaConstructor {
    std::vector<JavaType> parameters;
    std::function<std::shared_ptr<void>(std::span<const JavaValue> args)> construct;
};

// A class our own C++ code implements under an Android class name, so app code that creates
// "com.nuro.test.GlowPaint" through the bridge gets the C++ glow canvas on every platform.
struct JavaClass {
    std::string name;
    std::type_index nativeType = typeid(void);
    std::vector<JavaConstructor> constructors;
    std::vector<JavaMethod> methods;  // overloads share a name
    std::vector<JavaMethod> staticMethods;
    std::map<std::string, std::function<JavaValue()>, std::less<>> staticFields;

    // The overload of name that takes args: an exact match first, else one that accepts them
    // with widening. nullptr with error set when there is none.
    static const JavaMethod* FindOverload(const std::vector<JavaMethod>& candidates,
                                          std::string_view name, std::span<const JavaValue> args,
                                          std::string& error);
    // The constructor that takes args, matched like FindOverload; nullptr when there is none.
    const JavaConstructor* FindConstructor(std::span<const JavaValue> args) const;
};

namespace detail {

// The message of the exception error holds, for the log.
std::string ExceptionReason(std::exception_ptr error);

}  // namespace detail

namespace detail {

template <class F>
struct CallableTraits : CallableTraits<decltype(&F::operator())> {};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class C, class R, class... A>
struct CallableTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};
template <class R, class... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
};

template <class R>
constexpr JavaType ResultType() {
    if constexpr (std::is_void_v<R>) {
        return JavaType::Void;
    } else {
        return JavaTraits<Bare<R>>::kType;
    }
}

// Calls f with args converted to P...; args were checked against the parameter types.
template <class R, class... P, class F, std::size_t... I>
JavaValue InvokeUnpacked(F& f, std::span<const JavaValue> args, std::index_sequence<I...>) {
    (void)args;  // unused by a method without parameters
    if constexpr (std::is_void_v<R>) {
        f(JavaTraits<Bare<P>>::From(args[I])...);
        return std::monostate{};
    } else {
        return JavaTraits<Bare<R>>::To(f(JavaTraits<Bare<P>>::From(args[I])...));
    }
}

template <class R, class... P, class F>
std::function<JavaValue(std::span<const JavaValue>)> MakeInvoker(F f) {
    static_assert(std::is_void_v<R> || JavaConvertible<R>,
                  "a bridge method returns void, bool, int, std::int64_t, float, std::string, "
                  "JavaBytes or JavaObjectPtr");
    static_assert((JavaConvertible<P> && ...),
                  "bridge parameters are bool, int, std::int64_t, float, std::string, JavaBytes, "
                  "std::span<const std::uint8_t> or JavaObjectPtr");
    return [f = std::move(f)](std::span<const JavaValue> args) mutable {
        return InvokeUnpacked<R, P...>(f, args, std::index_sequence_for<P...>{});
    };
}

}  // namespace detail

// Fills in a registered class: JavaClassRegistry::Register<GlowCanvas>("com.nuro.test.GlowPaint")
//     .Method("setLineWidth", &GlowCanvas::setLineWidth)
//     .Method("touchDown", &GlowCanvas::touchDown);
// Parameters and results are checked at compile time (JavaConvertible).
template <class T>
class JavaClassBuilder {
public:
    explicit JavaClassBuilder(std::shared_ptr<JavaClass> target) : m_class(std::move(target)) {}

    // A constructor T(P...).
    template <class... P>
    JavaClassBuilder& Constructor() {
        static_assert((JavaConvertible<P> && ...),
                      "bridge parameters are bool, int, std::int64_t, float, std::string, "
                      "JavaBytes, std::span<const std::uint8_t> or JavaObjectPtr");
        m_class->constructors.push_back(
            {{detail::JavaTraits<detail::Bare<P>>::kType...},
             [](std::span<const JavaValue> args) -> std::shared_ptr<void> {
                 return Construct<P...>(args, std::index_sequence_for<P...>{});
             }});
        return *this;
    }

    // An instance method, as a member function of T ...
    template <class R, class... P>
    JavaClassBuilder& Method(std::string name, R (T::*fn)(P...)) {
        return AddMethod<R, P...>(std::move(name),
                                  [fn](T& self, P... args) -> R { return (self.*fn)(args...); });
    }
    template <class R, class... P>
    JavaClassBuilder& Method(std::string name, R (T::*fn)(P...) const) {
        return AddMethod<R, P...>(std::move(name),
                                  [fn](T& self, P... args) -> R { return (self.*fn)(args...); });
    }
    // ... or as a callable taking (T&, parameters...).
    template <class F>
    JavaClassBuilder& Method(std::string name, F fn) {
        using Traits = detail::CallableTraits<F>;
        return MethodFromTuple<typename Traits::Result>(
            std::move(name), std::move(fn), static_cast<typename Traits::Args*>(nullptr));
    }

    // A static method: a function or callable taking the parameters.
    template <class F>
    JavaClassBuilder& StaticMethod(std::string name, F fn) {
        using Traits = detail::CallableTraits<std::decay_t<F>>;
        return StaticFromTuple<typename Traits::Result>(
            std::move(name), std::move(fn), static_cast<typename Traits::Args*>(nullptr));
    }

    // A static field, read through getter each time.
    JavaClassBuilder& StaticField(std::string name, std::function<JavaValue()> getter) {
        m_class->staticFields[std::move(name)] = std::move(getter);
        return *this;
    }

private:
    template <class... P, std::size_t... I>
    static std::shared_ptr<void> Construct(std::span<const JavaValue> args,
                                           std::index_sequence<I...>) {
        (void)args;  // unused by a constructor without parameters
        return std::make_shared<T>(detail::JavaTraits<detail::Bare<P>>::From(args[I])...);
    }

    template <class R, class... P, class F>
    JavaClassBuilder& AddMethod(std::string name, F fn) {
        static_assert(std::is_void_v<R> || JavaConvertible<R>,
                      "a bridge method returns void, bool, int, std::int64_t, float, "
                      "std::string, JavaBytes or JavaObjectPtr");
        static_assert((JavaConvertible<P> && ...),
                      "bridge parameters are bool, int, std::int64_t, float, std::string, "
                      "JavaBytes, std::span<const std::uint8_t> or JavaObjectPtr");
        auto invoke = [fn](void* instance, std::span<const JavaValue> args) mutable -> JavaValue {
            T& self = *static_cast<T*>(instance);
            auto bound = [&self, &fn](P... values) -> R { return fn(self, values...); };
            return detail::InvokeUnpacked<R, P...>(bound, args, std::index_sequence_for<P...>{});
        };
        m_class->methods.push_back({std::move(name),
                                    {detail::JavaTraits<detail::Bare<P>>::kType...},
                                    detail::ResultType<R>(),
                                    std::move(invoke)});
        return *this;
    }

    template <class R, class F, class Self, class... P>
    JavaClassBuilder& MethodFromTuple(std::string name, F fn, std::tuple<Self, P...>*) {
        static_assert(std::is_same_v<Self, T&>, "a bridge method callable takes T& first");
        return AddMethod<R, P...>(std::move(name), std::move(fn));
    }

    template <class R, class F, class... P>
    JavaClassBuilder& StaticFromTuple(std::string name, F fn, std::tuple<P...>*) {
        auto call = detail::MakeInvoker<R, P...>(std::move(fn));
        m_class->staticMethods.push_back(
            {std::move(name),
             {detail::JavaTraits<detail::Bare<P>>::kType...},
             detail::ResultType<R>(),
             [call](void*, std::span<const JavaValue> args) mutable { return call(args); }});
        return *this;
    }

    std::shared_ptr<JavaClass> m_class;
};

// The classes behind the bridge, by Android class name. Registration happens at start-up
// (or in a test) before objects of the class are created. Main thread only.
//
// One class is always there: kPlayerClass, the engine's player, whose static field
// "currentActivity" is an "android.app.Activity" with "getApplicationContext" (an
// "android.content.Context") and "getContentResolver" (an "android.content.ContentResolver"),
// so code that hands the context to a plug-in runs the same on every platform.
class JavaClassRegistry {
public:
    static constexpr const char* kPlayerClass = "org.colorwood.engine.Player";

    // Registers T under className, replacing an earlier class of that name (objects already
    // created keep the old one). A default-constructible T gets its default constructor.
    template <class T>
    static JavaClassBuilder<T> Register(std::string className) {
        auto entry = std::make_shared<JavaClass>();
        entry->name = std::move(className);
        entry->nativeType = typeid(T);
        JavaClassBuilder<T> builder(entry);
        if constexpr (std::is_default_constructible_v<T>) builder.template Constructor<>();
        Insert(entry);
        return builder;
    }

    // Removes a class; false when none had that name.
    static bool Unregister(const std::string& className);
    static bool Contains(const std::string& className);
    // The class, or nullptr.
    static std::shared_ptr<const JavaClass> Find(const std::string& className);

private:
    static void Insert(std::shared_ptr<JavaClass> entry);
};

}  // namespace engine::plugins
