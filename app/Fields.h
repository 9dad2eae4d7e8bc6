#pragma once

#include <string>

namespace bd {

class Behaviour;
class Engine;
struct FieldContext;

// Reading and writing a behaviour's registered fields as text, for `set` and
// `expect field` (which also reads `enabled` of any behaviour). Both throw ScriptError for a field the type does not have; setField
// also for a text that is not a value of the field.
std::string fieldText(const Behaviour& behaviour, const std::string& field);
void setField(Behaviour& behaviour, const std::string& field, const std::string& text,
              const FieldContext& context);
// Reference fields name objects as scripts do.
FieldContext scriptFieldContext(Engine& engine);

// Whether two field texts say the same: equal, or numbers (or lists of numbers) that
// differ by at most 1e-6.
bool sameFieldText(const std::string& a, const std::string& b);

}  // namespace bd
