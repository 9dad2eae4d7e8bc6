/*
 * Converts field values to text and back, with the codec picked at compile time from the field's
 * type. Numbers go through the format and parse functions declared here, references through the
 * lookup in FieldContext, and lists through the codec of their element type. Each fromText returns
 * false for text it can't accept and then leaves out as it was, so a failed read keeps the old
 * value.
 */
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Handle.h"

namespace bd {

class SceneObject;
class Component;
SceneObject* componentObject(const Component* component);
template <class C>
C* componentForField(SceneObject* object);  // defined in SceneObject.h

// What setting a reference field needs: a way to find a scene object by the name or path
// the text gives.
struct FieldContext {
    std::function<SceneObject*(std::string_view)> findObject;
};

std::string objectNameOrNone(const SceneObject* object);
std::string formatFloat(float value);
std::string formatDouble(double value);
bool parseInt(std::string_view text, std::int64_t& out);
bool parseDouble(std::string_view text, double& out);
std::vector<std::string_view> splitList(std::string_view text);

// How one field type reads and writes as text. Unsupported types fail to compile, which
// is the point: a field in a registry must be printable.
template <class F, class Enable = void>
struct FieldCodec;

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_integral_v<F> && !std::is_same_v<F, bool>>> {
    static std::string toText(F v) { return std::to_string(v); }
    static bool fromText(std::string_view text, F& out, const FieldContext&) {
        std::int64_t v;
        // The number is read at 64 bits and must then fit the field: "70000" is refused for a
        // 16-bit field and "-1" for an unsigned one, instead of wrapping round in the cast below.
        if (!parseInt(text, v) || !std::in_range<F>(v)) return false;
        out = static_cast<F>(v);
        return true;
    }
};

template <>
struct FieldCodec<bool> {
    static std::string toText(bool v) { return v ? "true" : "false"; }
    static bool fromText(std::string_view text, bool& out, const FieldContext&) {
        // Only the two exact words count, so "True" and "1" are refused.
        if (text == "true") return out = true, true;
        if (text == "false") return out = false, true;
        return false;
    }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string toText(F v) {
        // A float is formatted as a float: widened to double first, 0.1f would print as
        // 0.10000000149011612 instead of 0.1.
        if constexpr (std::is_same_v<F, float>) {
            return formatFloat(v);
        } else {
            return formatDouble(static_cast<double>(v));
        }
    }
    static bool fromText(std::string_view text, F& out, const FieldContext&) {
        double v;
        if (!parseDouble(text, v)) return false;
        // Checked before the cast, because a double too large for F has no defined result there.
        // "1e39" is a fine double but is refused for a float, whose largest value is about 3.4e38.
        if (std::abs(v) > static_cast<double>(std::numeric_limits<F>::max())) return false;
        out = static_cast<F>(v);
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static std::string toText(const std::string& v) { return v; }
    static bool fromText(std::string_view text, std::string& out, const FieldContext&) {
        out = std::string(text);
        return true;
    }
};

template <>
struct FieldCodec<SceneObject*> {
    static std::string toText(const SceneObject* v) { return objectNameOrNone(v); }
    static bool fromText(std::string_view text, SceneObject*& out, const FieldContext& ctx) {
        if (text == "none") return out = nullptr, true;
        // Only "none" gives null. A name that isn't found is a failure, and so is every name when
        // the context has no findObject.
        SceneObject* found = ctx.findObject ? ctx.findObject(text) : nullptr;
        if (!found) return false;
        out = found;
        return true;
    }
};

// A component reference prints as the name of the object it sits on.
template <class C>
struct FieldCodec<C*, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static std::string toText(const C* v) { return objectNameOrNone(componentObject(v)); }
    static bool fromText(std::string_view text, C*& out, const FieldContext& ctx) {
        if (text == "none") return out = nullptr, true;
        SceneObject* found = ctx.findObject ? ctx.findObject(text) : nullptr;
        // Finding the object isn't enough: when componentForField gives null for it, the text is
        // refused and the old reference stays.
        C* c = found ? componentForField<C>(found) : nullptr;
        if (!c) return false;
        out = c;
        return true;
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static std::string toText(const std::vector<E>& v) {
        std::string out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += ',';
            out += FieldCodec<E>::toText(v[i]);
        }
        return out;
    }
    static bool fromText(std::string_view text, std::vector<E>& out, const FieldContext& ctx) {
        // Elements are collected aside, so one bad element leaves the old list whole: "1,x,3"
        // changes nothing in a list of ints.
        std::vector<E> parsed;
        // Empty text has no parts and gives an empty list, which is also how toText prints one.
        // Spaces aren't trimmed, so "1, 2" fails for ints at " 2".
        for (std::string_view part : splitList(text)) {
            E e{};
            if (!FieldCodec<E>::fromText(part, e, ctx)) return false;
            parsed.push_back(std::move(e));
        }
        out = std::move(parsed);
        return true;
    }
};

}  // namespace bd
