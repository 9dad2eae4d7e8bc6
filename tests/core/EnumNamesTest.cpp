#include "platform/core/EnumNames.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Log.h"
#include "platform/kits/MobileControl.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/SdkSettings.h"
#include "platform/store/PrefChange.h"
#include "platform/store/PrefValue.h"

namespace bd::test {
namespace {

// Every value prints as a name of its own that parses back to it; other texts parse to none.
template <class E>
void everyNameReadsBack(std::size_t values) {
    std::set<std::string_view> names;
    for (const auto& [value, name] : EnumNames<E>::table) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(names.insert(name).second) << "a name given twice";
        EXPECT_EQ(enumName(value), name);
        EXPECT_EQ(enumFromName<E>(name), value);
    }
    EXPECT_EQ(names.size(), values) << "every value has a name";
    EXPECT_EQ(enumFromName<E>("no such name"), std::nullopt);
    EXPECT_EQ(enumFromName<E>(""), std::nullopt);
}

TEST(EnumNames, EveryTableNamesEachValueOnceAndReadsItBack) {
    everyNameReadsBack<LogLevel>(3);
    everyNameReadsBack<DependencyStatus>(8);
    everyNameReadsBack<AdFormat>(kAdFormats.size());
    everyNameReadsBack<MobileControlMode>(4);
    everyNameReadsBack<PrefChangeKind>(5);
    everyNameReadsBack<PrefKind>(3);
    // Names are matched exactly: the runner's words are case-sensitive.
    EXPECT_EQ(enumFromName<LogLevel>("Error"), std::nullopt);
}

}  // namespace
}  // namespace bd::test
