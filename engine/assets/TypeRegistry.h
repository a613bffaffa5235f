#pragma once
// The declared fields of components, data assets and plain records: the one mapping from
// content names to members, used to read content JSON and to copy objects on Instantiate.
//
//   class Spinner : public oc::Component {
//       OC_COMPONENT(Spinner)
//   public:
//       float speed = 90;               // degrees per second
//       oc::Ref<oc::Object> target;     // "Child/Path" inside the template, or "@Template/Address"
//       static void DeclareFields(oc::Fields<Spinner>& f) {
//           f.Add("speed", &Spinner::speed);
//           f.Add("target", &Spinner::target);
//       }
//   };
//   OC_REGISTER_COMPONENT(Spinner)      // in Spinner.cpp
//
// A derived class declares its base's fields with f.AddBase<Base>().
// Field kinds: bool, integers, floats, strings, enums (integers), Vec2/3/4, Quat (Euler
// degrees), Color ("#RRGGBB[AA]" or [r, g, b, a]), Ref<T> (object path, or "@address" of a
// template), T* to a data asset (its name), records with their own DeclareFields, and
// std::vector / std::map<std::string, ...> of any of these.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace oc {

using Json = nlohmann::json;
using CloneMap = std::unordered_map<const Handled*, Handled*>;

class Assets;

// A named asset of data (catalogue entries, materials, clips, sprites), loaded from content/
// and alive for the life of the engine. Hold them with plain pointers.
class DataAsset {
public:
    virtual ~DataAsset() = default;
    virtual const char* typeName() const { return ""; }
    std::string name;
    std::vector<std::string> labels;
};

// Thrown by field readers; the loader turns it into an error naming the file and field.
struct FieldError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a field reader needs from the loader.
struct LoadContext {
    Assets* assets = nullptr;
    // Resolves "Child/Path" inside the tree being built, after it is complete.
    struct Pending {
        std::string path;  // where the field is, for errors
        std::string target;
        std::function<bool(Object*)> set;  // false: the target lacks the wanted component
    };
    std::vector<Pending> pending;
    std::string where;  // current field path, for errors
};

struct FieldInfo {
    std::string name;
    std::function<void(void* obj, const Json& value, LoadContext& ctx)> read;
    std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

template <class T>
struct FieldIO;  // per kind of member: Read and Copy

template <class T>
concept HasDeclareFields = requires { &T::DeclareFields; };

template <class T>
class Fields {
public:
    Fields(std::vector<FieldInfo>* out, std::function<T*(void*)> cast) : out_(out), cast_(std::move(cast)) {}

    template <class M, class B>
        requires(std::is_base_of_v<B, T> && !std::is_function_v<M>)
    Fields& Add(const char* name, M B::*member) {
        auto cast = cast_;
        out_->push_back(FieldInfo{
            name,
            [cast, member](void* obj, const Json& j, LoadContext& ctx) {
                FieldIO<M>::Read(static_cast<B*>(cast(obj))->*member, j, ctx);
            },
            [cast, member](void* dst, const void* src, const CloneMap& map) {
                FieldIO<M>::Copy(static_cast<B*>(cast(dst))->*member,
                                 static_cast<const B*>(cast(const_cast<void*>(src)))->*member, map);
            }});
        return *this;
    }

    // A field kept behind an accessor that returns a reference to it.
    template <class M, class B>
        requires std::is_base_of_v<B, T>
    Fields& Add(const char* name, M& (B::*get)()) {
        auto cast = cast_;
        out_->push_back(FieldInfo{
            name,
            [cast, get](void* obj, const Json& j, LoadContext& ctx) {
                FieldIO<M>::Read((static_cast<B*>(cast(obj))->*get)(), j, ctx);
            },
            [cast, get](void* dst, const void* src, const CloneMap& map) {
                FieldIO<M>::Copy((static_cast<B*>(cast(dst))->*get)(),
                                 (static_cast<B*>(cast(const_cast<void*>(src)))->*get)(), map);
            }});
        return *this;
    }

    // Declares the fields of a base class too: f.AddBase<Base>().
    template <class B>
        requires std::is_base_of_v<B, T>
    Fields& AddBase() {
        Fields<B> b = As<B>();
        B::DeclareFields(b);
        return *this;
    }

    // The same list seen as a base class.
    template <class B>
        requires std::is_base_of_v<B, T>
    Fields<B> As() const {
        auto cast = cast_;
        return Fields<B>(out_, [cast](void* p) { return static_cast<B*>(cast(p)); });
    }

private:
    std::vector<FieldInfo>* out_;
    std::function<T*(void*)> cast_;
};

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::function<Component*(Object&)> addComponent;           // components
    std::function<std::unique_ptr<DataAsset>()> createAsset;   // data assets
    const FieldInfo* Field(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

class TypeRegistry {
public:
    static const TypeInfo* Find(std::string_view name);
    static std::vector<std::string> Names();

    template <class T>
    static void RegisterComponent(const char* name) {
        TypeInfo& t = Add(name);
        Declare<T>(t);
        t.addComponent = [](Object& o) -> Component* { return o.AddComponent<T>(); };
    }
    template <class T>
    static void RegisterAsset(const char* name) {
        TypeInfo& t = Add(name);
        Declare<T>(t);
        t.createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
    }

    // The field list of a record type, built once.
    template <class T>
    static const std::vector<FieldInfo>& FieldsOf() {
        static const std::vector<FieldInfo> fields = [] {
            std::vector<FieldInfo> v;
            Fields<T> f(&v, [](void* p) { return static_cast<T*>(p); });
            T::DeclareFields(f);
            return v;
        }();
        return fields;
    }

    // Reads fields of obj (of a type with this field list) from a JSON object; unknown names
    // and bad values throw FieldError.
    static void ReadFields(const std::vector<FieldInfo>& fields, void* obj, const Json& j, LoadContext& ctx,
                           const std::vector<std::string>& reserved = {});
    static void CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneMap& map);

private:
    static TypeInfo& Add(const char* name);
    template <class T>
    static void Declare(TypeInfo& t) {
        if constexpr (HasDeclareFields<T>) t.fields = FieldsOf<T>();
    }
};

// --- field kinds ---

std::string JsonTypeName(const Json& j);

// An integer JSON value in T's range; beyond it a FieldError (a wrapped count or a huge
// float is no value the content meant).
template <class T>
T ReadInteger(const Json& j) {
    using L = std::numeric_limits<T>;
    const bool fits = j.is_number_unsigned() ? std::in_range<T>(j.get<unsigned long long>()) : std::in_range<T>(j.get<long long>());
    if (!fits)
        throw FieldError(fmt::format("expected an integer from {} to {}, got {}", +L::min(), +L::max(), j.dump()));
    return j.is_number_unsigned() ? static_cast<T>(j.get<unsigned long long>()) : static_cast<T>(j.get<long long>());
}

template <class T>
double ReadFloat(double v) {
    if (!std::isfinite(v) || (std::is_same_v<T, float> && std::abs(v) > std::numeric_limits<float>::max()))
        throw FieldError(fmt::format("{} is beyond the range of a {}", v, std::is_same_v<T, float> ? "float" : "double"));
    return v;
}

template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
struct FieldIO<T> {
    static void Read(T& m, const Json& j, LoadContext&) {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) throw FieldError("expected true or false, got " + JsonTypeName(j));
            m = j.get<bool>();
        } else if constexpr (std::is_enum_v<T>) {
            if (!j.is_number_integer()) throw FieldError("expected an integer (enumeration), got " + JsonTypeName(j));
            m = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(j));
        } else if constexpr (std::is_integral_v<T>) {
            if (!j.is_number_integer()) throw FieldError("expected an integer, got " + JsonTypeName(j));
            m = ReadInteger<T>(j);
        } else {
            if (!j.is_number()) throw FieldError("expected a number, got " + JsonTypeName(j));
            m = static_cast<T>(ReadFloat<T>(j.get<double>()));
        }
    }
    static void Copy(T& d, const T& s, const CloneMap&) { d = s; }
};

template <>
struct FieldIO<std::string> {
    static void Read(std::string& m, const Json& j, LoadContext&) {
        if (!j.is_string()) throw FieldError("expected a string, got " + JsonTypeName(j));
        m = j.get<std::string>();
    }
    static void Copy(std::string& d, const std::string& s, const CloneMap&) { d = s; }
};

void ReadFloats(float* out, int n, const Json& j, const char* what);

template <glm::length_t N>
struct FieldIO<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static void Read(V& m, const Json& j, LoadContext&) { ReadFloats(&m[0], N, j, "a vector"); }
    static void Copy(V& d, const V& s, const CloneMap&) { d = s; }
};

template <>
struct FieldIO<Quat> {
    static void Read(Quat& m, const Json& j, LoadContext&);
    static void Copy(Quat& d, const Quat& s, const CloneMap&) { d = s; }
};

template <>
struct FieldIO<Color> {
    static void Read(Color& m, const Json& j, LoadContext&);
    static void Copy(Color& d, const Color& s, const CloneMap&) { d = s; }
};

// Resolves "@address" to a template's root object through the context's asset registry.
Object* ResolveTemplateRef(LoadContext& ctx, std::string_view address);

template <class T>
struct FieldIO<Ref<T>> {
    static void Read(Ref<T>& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            m = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected a reference (\"Child/Path\" or \"@Template/Address\"), got " + JsonTypeName(j));
        const std::string s = j.get<std::string>();
        auto set = [&m](Object* o) {
            if constexpr (std::is_same_v<T, Object>) {
                m = o;
                return o != nullptr;
            } else {
                T* c = o ? o->GetComponent<T>() : nullptr;
                m = c;
                return c != nullptr;
            }
        };
        if (!s.empty() && s[0] == '@') {
            Object* root = ResolveTemplateRef(ctx, std::string_view(s).substr(1));
            if (!root) throw FieldError("no template at address \"" + s.substr(1) + "\"");
            if (!set(root)) throw FieldError("template \"" + s.substr(1) + "\" has no component of the field's type");
            return;
        }
        ctx.pending.push_back({ctx.where, s, set});
    }
    static void Copy(Ref<T>& d, const Ref<T>& s, const CloneMap& map) {
        T* t = s.get();
        if (!t) {
            d = nullptr;
            return;
        }
        const Handled* h = nullptr;
        if constexpr (std::is_base_of_v<Handled, T>) h = t;
        else h = dynamic_cast<const Handled*>(t);
        auto it = map.find(h);
        if (it == map.end()) {
            d = s;
            return;
        }
        if constexpr (std::is_base_of_v<Handled, T>) d = static_cast<T*>(it->second);
        else d = dynamic_cast<T*>(it->second);
    }
};

DataAsset* FindDataAsset(LoadContext& ctx, std::string_view name);

template <class T>
    requires std::is_base_of_v<DataAsset, T>
struct FieldIO<T*> {
    static void Read(T*& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            m = nullptr;
            return;
        }
        if (!j.is_string()) throw FieldError("expected the name of an asset, got " + JsonTypeName(j));
        DataAsset* a = FindDataAsset(ctx, j.get<std::string>());
        if (!a) throw FieldError("no asset named \"" + j.get<std::string>() + "\"");
        m = dynamic_cast<T*>(a);
        if (!m) throw FieldError("asset \"" + j.get<std::string>() + "\" is a " + a->typeName() + ", not the field's type");
    }
    static void Copy(T*& d, T* const& s, const CloneMap&) { d = s; }
};

template <class T>
struct FieldIO<std::vector<T>> {
    static void Read(std::vector<T>& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            m.clear();
            return;
        }
        if (!j.is_array()) throw FieldError("expected an array, got " + JsonTypeName(j));
        // Pending references point into the elements: size first, then read in place.
        m.clear();
        m.resize(j.size());
        const std::string base = ctx.where;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.where = base + "[" + std::to_string(i) + "]";
            FieldIO<T>::Read(m[i], j[i], ctx);
        }
        ctx.where = base;
    }
    static void Copy(std::vector<T>& d, const std::vector<T>& s, const CloneMap& map) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldIO<T>::Copy(d[i], s[i], map);
    }
};

template <class T>
struct FieldIO<std::map<std::string, T>> {
    static void Read(std::map<std::string, T>& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            m.clear();
            return;
        }
        if (!j.is_object()) throw FieldError("expected an object, got " + JsonTypeName(j));
        m.clear();
        const std::string base = ctx.where;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.where = base + "." + it.key();
            FieldIO<T>::Read(m[it.key()], it.value(), ctx);
        }
        ctx.where = base;
    }
    static void Copy(std::map<std::string, T>& d, const std::map<std::string, T>& s, const CloneMap& map) {
        d.clear();
        for (const auto& [k, v] : s) FieldIO<T>::Copy(d[k], v, map);
    }
};

template <class T>
    requires HasDeclareFields<T> && (!std::is_base_of_v<Component, T>) && (!std::is_base_of_v<DataAsset, T>)
struct FieldIO<T> {
    static void Read(T& m, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) throw FieldError("expected an object, got " + JsonTypeName(j));
        TypeRegistry::ReadFields(TypeRegistry::FieldsOf<T>(), &m, j, ctx);
    }
    static void Copy(T& d, const T& s, const CloneMap& map) {
        TypeRegistry::CopyFields(TypeRegistry::FieldsOf<T>(), &d, &s, map);
    }
};

}  // namespace oc

#define OC_COMPONENT(T)                                        \
public:                                                        \
    static constexpr const char* kTypeName = #T;               \
    const char* typeName() const override { return kTypeName; } \
                                                               \
private:

#define OC_ASSET(T) OC_COMPONENT(T)

#define OC_CONCAT_INNER(a, b) a##b
#define OC_CONCAT(a, b) OC_CONCAT_INNER(a, b)

#define OC_REGISTER_COMPONENT(T)                                              \
    namespace {                                                               \
    const bool OC_CONCAT(kRegistered_, __LINE__) =                            \
        (::oc::TypeRegistry::RegisterComponent<T>(T::kTypeName), true);       \
    }

#define OC_REGISTER_ASSET(T)                                                  \
    namespace {                                                               \
    const bool OC_CONCAT(kRegistered_, __LINE__) =                            \
        (::oc::TypeRegistry::RegisterAsset<T>(T::kTypeName), true);           \
    }
