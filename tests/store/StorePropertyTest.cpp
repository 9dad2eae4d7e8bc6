// Any sequence of sets, saves and reopens reads back the last value set under each key.
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <cstdint>
#include <map>
#include <tuple>

#include "app/TempFolder.h"
#include "platform/core/Log.h"
#include "platform/store/PreferenceStore.h"

namespace bd::test {
namespace {

// Keys that differ only in case are different keys.
const char* const kKeys[] = {"Mode", "mode", "TotalCash", "nameFirst", ""};

enum Step : std::uint8_t { SetInt, SetFloat, SetString, Save, Reopen, StepCount };

// What was set last under a key: the kind and the value (a float as its bits).
using Expected = std::map<std::string, PrefValue>;

void expectReadsBack(const PreferenceStore& store, const Expected& expected) {
    for (const char* key : kKeys) {
        const auto it = expected.find(key);
        const PrefValue* got = store.value(key);
        if (it == expected.end()) {
            RC_ASSERT(got == nullptr);
        } else {
            RC_ASSERT(got != nullptr);
            RC_ASSERT(*got == it->second);
        }
    }
}

RC_GTEST_PROP(StoreProperty, AnySetsSavesAndReopensReadBackTheLastValueOfEachKey, ()) {
    using Raw = std::tuple<std::uint8_t, std::uint8_t, std::int32_t, std::uint32_t, std::string>;
    const auto steps = *rc::gen::resize(20, rc::gen::arbitrary<std::vector<Raw>>());
    TempFolder folder;
    const auto file = folder.path() / PreferenceStore::databaseFileName;
    Log log;
    auto store = std::make_unique<PreferenceStore>(file, log);
    RC_ASSERT(store->isPersistent());
    Expected expected;
    for (const auto& [step, keyIndex, number, bits, text] : steps) {
        const std::string key = kKeys[keyIndex % std::size(kKeys)];
        switch (step % StepCount) {
            case SetInt:
                store->setInt(key, number);
                expected[key] = number;
                break;
            case SetFloat:
                // Any pattern, NaN payloads and signalling NaNs included.
                store->setFloat(key, floatFromBits(FloatBits{bits}));
                expected[key] = FloatBits{bits};
                break;
            case SetString:
                store->setString(key, text);
                expected[key] = text;
                break;
            case Save:
                store->save();
                break;
            default:
                store.reset();
                store = std::make_unique<PreferenceStore>(file, log);
                break;
        }
        expectReadsBack(*store, expected);
    }
    store.reset();
    expectReadsBack(PreferenceStore(file, log), expected);
}

}  // namespace
}  // namespace bd::test
