#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/FieldCodec.h"

namespace bd {

class Behaviour;

// The public face of a behaviour type: its operations (no argument, or one integer, float
// or text), reachable by name from buttons, delayed calls and the scenario runner, and its
// fields, readable and settable as text.
class TypeInfo {
  public:
    enum class Argument { None, Int, Float, Text };
    struct Operation {
        std::string name;
        bool takesInt = false;
        // Buttons and delayed calls hand an integer; an operation taking a float or a text
        // gets 0 or "" from them, and its value only through callFloat or callText.
        std::function<void(Behaviour&, int)> call;
        Argument argument = Argument::None;
        std::function<void(Behaviour&, float)> callFloat;
        std::function<void(Behaviour&, const std::string&)> callText;
    };
    struct Field {
        std::string name;
        std::function<std::string(const Behaviour&)> get;
        // False when the text is not a value of the field's type.
        std::function<bool(Behaviour&, std::string_view, const FieldContext&)> set;
    };

    explicit TypeInfo(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<Operation>& operations() const { return operations_; }
    const std::vector<Field>& fields() const { return fields_; }
    const Operation* findOperation(std::string_view name) const;
    const Field* findField(std::string_view name) const;

    void addOperation(Operation op) { operations_.push_back(std::move(op)); }
    Operation& lastOperation() { return operations_.back(); }
    void addField(Field field) { fields_.push_back(std::move(field)); }

  private:
    std::string name_;
    std::vector<Operation> operations_;
    std::vector<Field> fields_;
};

// Builds a type's registry from member pointers:
//   static const TypeInfo info = TypeBuilder<GameManager>("GameManager")
//       .op("CntrlSet", &GameManager::CntrlSet).field("vihcleIndex", &GameManager::vihcleIndex)
//       .build();
template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(std::string name) : info_(std::move(name)) {}

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        return add(std::move(name), TypeInfo::Argument::None,
                   [fn](Behaviour& b, int) { (static_cast<T&>(b).*fn)(); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        return add(std::move(name), TypeInfo::Argument::Int,
                   [fn](Behaviour& b, int arg) { (static_cast<T&>(b).*fn)(arg); });
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        add(std::move(name), TypeInfo::Argument::Float,
            [fn](Behaviour& b, int) { (static_cast<T&>(b).*fn)(0.0f); });
        last().callFloat = [fn](Behaviour& b, float v) { (static_cast<T&>(b).*fn)(v); };
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(const std::string&)) {
        add(std::move(name), TypeInfo::Argument::Text,
            [fn](Behaviour& b, int) { (static_cast<T&>(b).*fn)(""); });
        last().callText = [fn](Behaviour& b, const std::string& v) { (static_cast<T&>(b).*fn)(v); };
        return *this;
    }
    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        info_.addField({std::move(name),
                        [member](const Behaviour& b) {
                            return FieldCodec<F>::toText(static_cast<const T&>(b).*member);
                        },
                        [member](Behaviour& b, std::string_view text, const FieldContext& ctx) {
                            return FieldCodec<F>::fromText(text, static_cast<T&>(b).*member, ctx);
                        }});
        return *this;
    }
    TypeInfo build() { return std::move(info_); }

  private:
    TypeBuilder& add(std::string name, TypeInfo::Argument argument,
                     std::function<void(Behaviour&, int)> call) {
        TypeInfo::Operation op;
        op.name = std::move(name);
        op.takesInt = argument == TypeInfo::Argument::Int;
        op.argument = argument;
        op.call = std::move(call);
        info_.addOperation(std::move(op));
        return *this;
    }
    TypeInfo::Operation& last() { return info_.lastOperation(); }

    TypeInfo info_;
};

}  // namespace bd
