/*
 * Keeps the process-wide table of registered types and turns content JSON into member values. Add
 * creates an entry that the registration templates fill, and Find looks it up by name. ReadFields
 * then walks a JSON object and hands each value to the reader of the field its key names; readers
 * of vectors, rotations and colours end in the functions below. The path of the field being read
 * travels in ctx.where.
 */
#include "engine/assets/TypeRegistry.h"

#include <algorithm>
#include <cstdio>

namespace oc {

namespace {
// Built on first use, because the registration macros call in from static initialisers of other
// source files, whose order is not fixed. Map nodes do not move, so entries handed out by Add and
// Find stay valid as more types register.
std::map<std::string, TypeInfo, std::less<>>& Types() {
    static std::map<std::string, TypeInfo, std::less<>> types;
    return types;
}
}  // namespace

TypeInfo& TypeRegistry::Add(const char* name) {
    auto [it, inserted] = Types().try_emplace(name);
    if (!inserted) std::fprintf(stderr, "[error] type \"%s\" is registered twice; keeping the last\n", name);
    // Resets the entry in place, so nothing of an earlier registration survives under the same
    // name.
    it->second = TypeInfo{};
    it->second.name = name;
    return it->second;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : &it->second;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> v;
    for (const auto& [k, t] : Types()) v.push_back(k);
    return v;
}

// The JSON drives the walk, so a declared field that the object leaves out keeps the value it
// already had.
void TypeRegistry::ReadFields(const std::vector<FieldInfo>& fields, void* obj, const Json& j, LoadContext& ctx,
                              const std::vector<std::string>& reserved) {
    const std::string base = ctx.where;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (std::find(reserved.begin(), reserved.end(), it.key()) != reserved.end()) continue;
        const FieldInfo* f = nullptr;
        for (const auto& fi : fields)
            if (fi.name == it.key()) {
                f = &fi;
                break;
            }
        // Set before the lookup so that an unknown key is named too. A throw skips the restore
        // after the loop, leaving the path at the failing field, such as "stats.speed".
        ctx.where = base.empty() ? it.key() : base + "." + it.key();
        if (!f) throw FieldError("unknown field");
        f->read(obj, it.value(), ctx);
    }
    ctx.where = base;
}

void TypeRegistry::CopyFields(const std::vector<FieldInfo>& fields, void* dst, const void* src, const CloneMap& map) {
    for (const auto& f : fields) f.copy(dst, src, map);
}

std::string JsonTypeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an integer";
        case Json::value_t::number_float: return "a number with a fraction";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "an array";
        case Json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

void ReadFloats(float* out, int n, const Json& j, const char* what) {
    if (!j.is_array() || static_cast<int>(j.size()) != n)
        throw FieldError(std::string("expected ") + what + " of " + std::to_string(n) + " numbers, got " + JsonTypeName(j));
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) throw FieldError(std::string("expected ") + what + " of numbers");
        // The range check runs on the double, before narrowing could turn a huge number into
        // infinity.
        out[i] = static_cast<float>(ReadFloat<float>(j[i].get<double>()));
    }
}

void FieldIO<Quat>::Read(Quat& m, const Json& j, LoadContext&) {
    Vec3 e;
    ReadFloats(&e[0], 3, j, "Euler angles in degrees");
    m = EulerToQuat(e);
}

void FieldIO<Color>::Read(Color& m, const Json& j, LoadContext&) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        const bool ok = s.size() == 7 || s.size() == 9;
        unsigned v = 0;
        if (!ok || s[0] != '#' || std::sscanf(s.c_str() + 1, "%x", &v) != 1)
            throw FieldError("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        // Eight digits carry alpha in the low byte: "#FF800080" gives colour 0xFF8000 and alpha
        // 128/255, about 0.5.
        if (s.size() == 9) m = Color::FromHex(v >> 8, (v & 0xFF) / 255.0f);
        else m = Color::FromHex(v);
        return;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // Alpha starts at 1, so an array of three numbers gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        ReadFloats(c, static_cast<int>(j.size()), j, "a colour");
        m = {c[0], c[1], c[2], c[3]};
        return;
    }
    throw FieldError("expected a colour \"#RRGGBB\" or [r, g, b, a], got " + JsonTypeName(j));
}

}  // namespace oc
