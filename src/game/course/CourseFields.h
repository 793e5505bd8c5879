// CourseFields: reads the fields of a course file's JSON objects and collects every problem with
// where it is; shared by the course's reading and its checks.
#pragma once

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace game::course_read {

using Json = nlohmann::json;

// Messages name the file the way a writer finds it: "levels/01.json".
inline std::string shortName(const std::filesystem::path& file) {
    // The parent folder's name is kept in front: "data/levels/01.json" becomes "levels/01.json". A
    // bare "01.json" has no parent and gives just its file name.
    if (file.has_parent_path()) {
        return (file.parent_path().filename() / file.filename()).string();
    }
    return file.filename().string();
}

// Words a JSON value's type so that it fits after "is" in a message. Whole and fractional numbers
// are separate types in the library and share the default case.
inline const char* typeName(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a boolean";
        case Json::value_t::string: return "a text";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "a number";
    }
}

// Collects every problem of a document with where it is, so a writer sees them all at once.
class Problems {
public:
    explicit Problems(std::string file) : file_(std::move(file)) {}

    // Builds one line from outside in: file, place, field, message, as in: levels/01.json: piece 3
    // (curve): field "radius": is required. An empty `where` (the top level) or an empty `field`
    // (the object as a whole) leaves its part out.
    void add(std::string_view where, std::string_view field, std::string_view message) {
        std::string line = file_ + ": ";
        if (!where.empty()) {
            line += std::string(where) + ": ";
        }
        if (!field.empty()) {
            line += fmt::format("field \"{}\": ", field);
        }
        line += message;
        errors.push_back(std::move(line));
    }

    // In the order they were found. Nothing is thrown when a problem is added, so the caller must
    // look here before it uses what was read.
    std::vector<std::string> errors;

private:
    std::string file_;
};

// Reads the fields of one JSON object, checking types and ranges and refusing unknown fields
// (a misspelt field would otherwise be silently ignored).
class Fields {
public:
    // Keeps references to `problems` and `object`, so both must outlive this reader. Unknown
    // fields are reported at once, before a single value is asked for.
    Fields(Problems& problems, std::string where, const Json& object, const std::vector<std::string>& allowed)
        : problems_(problems), where_(std::move(where)), object_(object), allowed_(allowed.begin(), allowed.end()) {
        // Lets a writer put a "comment" in any object read this way, without each caller having to
        // list it.
        allowed_.insert("comment");
        if (!object_.is_object()) {
            // A value that is not an object has no keys to walk, so the constructor stops here.
            // From then on has() is false for each field: optional ones give their defaults,
            // required ones add their own message.
            problems_.add(where_, "", fmt::format("must be an object, is {}", typeName(object_)));
            valid_ = false;
            return;
        }
        for (auto it = object_.begin(); it != object_.end(); ++it) {
            if (allowed_.count(it.key()) == 0) {
                problems_.add(where_, it.key(), "unknown field");
            }
        }
    }

    bool valid() const { return valid_; }
    // True for a field that holds JSON null as well. Such a field then fails its type check
    // instead of passing for a missing one.
    bool has(const char* field) const { return valid_ && object_.contains(field); }
    const std::string& where() const { return where_; }
    void fail(const char* field, std::string_view message) { problems_.add(where_, field, message); }
    // Whether `field` is there; a missing field that is `required` is a problem.
    bool present(const char* field, bool required) {
        if (has(field)) {
            return true;
        }
        if (required) {
            fail(field, "is required");
        }
        return false;
    }

    // A number in [lo, hi]; `def` when absent (an error when `required`).
    float number(const char* field, float def, float lo, float hi, bool required = false, const char* unit = "") {
        if (!present(field, required)) {
            return def;
        }
        const Json& v = object_.at(field);
        if (!v.is_number()) {
            fail(field, fmt::format("must be a number, is {}", typeName(v)));
            return def;
        }
        const double d = v.get<double>();
        // NaN compares false with both bounds and would slip through them, hence the finite test
        // first.
        if (!std::isfinite(d) || d < lo || d > hi) {
            fail(field, fmt::format("must be between {} and {}{}, is {}", lo, hi, unit, d));
            return def;
        }
        return static_cast<float>(d);
    }

    int integer(const char* field, int def, int lo, int hi, bool required = false) {
        if (!present(field, required)) {
            return def;
        }
        const Json& v = object_.at(field);
        // The number must be written whole: 3 passes, 3.0 is a floating-point value in JSON and is
        // refused.
        if (!v.is_number_integer()) {
            fail(field, fmt::format("must be a whole number, is {}", v.dump()));
            return def;
        }
        // Compared in the wide type and narrowed only afterwards, so that 5000000000 is refused
        // rather than cut down to some int within the range.
        const auto i = v.get<long long>();
        if (i < lo || i > hi) {
            fail(field, fmt::format("must be between {} and {}, is {}", lo, hi, i));
            return def;
        }
        return static_cast<int>(i);
    }

    bool boolean(const char* field, bool def) {
        if (!has(field)) {
            return def;
        }
        const Json& v = object_.at(field);
        if (!v.is_boolean()) {
            fail(field, fmt::format("must be true or false, is {}", typeName(v)));
            return def;
        }
        return v.get<bool>();
    }

    std::string text(const char* field, std::string def, bool required = false) {
        if (!present(field, required)) {
            return def;
        }
        const Json& v = object_.at(field);
        if (!v.is_string()) {
            fail(field, fmt::format("must be a text, is {}", typeName(v)));
            return def;
        }
        return v.get<std::string>();
    }

    // A text out of `choices`.
    std::string choice(const char* field, std::string def, const std::vector<std::string>& choices,
                       bool required = false) {
        // Asked before reading, because only a value from the file is held against the list; a
        // default is returned unchecked. A field of the wrong type is reported by text(), which
        // returns the default, so a default that is in `choices` avoids a second message.
        const bool present = has(field);
        std::string value = text(field, def, required);
        if (present && std::find(choices.begin(), choices.end(), value) == choices.end()) {
            std::string list;
            for (const auto& c : choices) {
                list += (list.empty() ? "" : ", ") + fmt::format("\"{}\"", c);
            }
            fail(field, fmt::format("must be one of {}, is \"{}\"", list, value));
            return def;
        }
        return value;
    }

    // Three numbers, each within [lo, hi].
    glm::vec3 vec3(const char* field, glm::vec3 def, float lo, float hi, bool required = false) {
        if (!present(field, required)) {
            return def;
        }
        const Json& v = object_.at(field);
        // The order matters: the elements may only be indexed once the value is known to be a list
        // of three.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            fail(field, fmt::format("must be a list of three numbers, is {}", v.dump()));
            return def;
        }
        glm::vec3 out;
        for (int i = 0; i < 3; ++i) {
            const double d = v[static_cast<std::size_t>(i)].get<double>();
            if (!std::isfinite(d) || d < lo || d > hi) {
                fail(field, fmt::format("every number must be between {} and {}, is {}", lo, hi, v.dump()));
                // One bad number drops the whole vector for the default; a half-read one is never
                // returned.
                return def;
            }
            out[i] = static_cast<float>(d);
        }
        return out;
    }

    // Gives the raw value of any type, null pointer when absent; the caller checks what it is, as
    // "pieces" must be a list and "failZones" may be a boolean. The pointer leads into the
    // document and is good only as long as that lives.
    const Json* object(const char* field) {
        if (!has(field)) {
            return nullptr;
        }
        return &object_.at(field);
    }

private:
    Problems& problems_;
    std::string where_;
    const Json& object_;
    std::set<std::string> allowed_;
    bool valid_ = true;
};

}  // namespace game::course_read
