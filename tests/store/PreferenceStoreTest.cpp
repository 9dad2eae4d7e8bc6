/*
 * Writes preferences of the three kinds through a store and reads them back from the same store,
 * from a reopened one or from a copied file. Values are compared exactly, floats by their bits.
 * The first store is closed, by a scope of its own, before the same file is opened again, so what
 * the second one returns has come from disk. The observer and the creation of folders are tested
 * at the end.
 */
#include <bit>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/store/StoreFixture.h"

namespace bd::test {
namespace {

using namespace std::string_literals;

// The alternative held by value decides which setter writes the case and which getter reads it
// back.
struct StoredCase {
    const char* name;
    std::string key;
    PrefValue value;
};

void put(PreferenceStore& store, const StoredCase& c) {
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) store.setInt(c.key, *i);
    if (const auto* f = std::get_if<FloatBits>(&c.value)) store.setFloat(c.key, floatFromBits(*f));
    if (const auto* s = std::get_if<std::string>(&c.value)) store.setString(c.key, *s);
}

// Reads the key back as the kind it was written with, with a default that differs from the
// value, so that "absent" cannot pass for "read back".
void expectStored(const PreferenceStore& store, const StoredCase& c) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(store.hasKey(c.key));
    if (const auto* i = std::get_if<std::int32_t>(&c.value)) {
        // Flipping the lowest bit always gives a different default and cannot overflow, as adding
        // one to INT_MAX would: 7 becomes 6.
        EXPECT_EQ(store.getInt(c.key, *i ^ 1), *i);
    } else if (const auto* f = std::get_if<FloatBits>(&c.value)) {
        const float def = floatFromBits({f->bits ^ 1});
        // Compared as bits, since == would fail for every NaN and would take minus zero for plus
        // zero.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(store.getFloat(c.key, def)), f->bits);
    } else {
        const auto& s = std::get<std::string>(c.value);
        EXPECT_EQ(store.getString(c.key, s + "x"), s);
    }
}

std::vector<StoredCase> edgeValues() {
    std::string longText;
    // The running alphabet makes a cut or misplaced piece of the text show up, which a single
    // repeated letter would hide.
    for (int i = 0; i < 200000; ++i) longText += static_cast<char>('a' + i % 26);
    // All cases go into one store, so the keys must differ; "Mode" and "mode" check that case
    // counts. The s suffix matters for the embedded NUL: "a\0b"s holds three bytes, while a plain
    // literal would end after the first.
    return {
        {"int min", "TotalCash", INT_MIN},
        {"int max", "Dimond", INT_MAX},
        {"minus one", "Mode", -1},
        {"zero", "Wather", 0},
        {"key differing only in case", "mode", 7},
        {"plus zero", "LevelProgress", FloatBits{0x00000000}},
        {"minus zero", "LevelProgressTwo", FloatBits{0x80000000}},
        {"smallest denormal", "f.denormMin", FloatBits{0x00000001}},
        {"largest denormal", "f.denormMax", FloatBits{0x007fffff}},
        {"largest float", "f.max", FloatBits{0x7f7fffff}},
        {"minus infinity", "f.negInf", FloatBits{0xff800000}},
        {"quiet NaN with payload", "f.qnan", FloatBits{0x7fc12345}},
        {"signalling NaN", "f.snan", FloatBits{0x7f800001}},
        {"negative NaN, all payload bits", "f.negNan", FloatBits{0xffffffff}},
        {"a tenth", "f.tenth", FloatBits{0x3dcccccd}},
        {"empty string", "nameFirst", ""s},
        {"unicode", "nameLast", "Zoë Łukasz 東京 🚌"s},
        {"long string", "s.long", longText},
        {"embedded NUL", "s.nul", "a\0b"s},
        {"bytes that are not UTF-8", "s.raw", "\xff\xfe\x80"s},
        {"digits stay text", "NextSpinTime", "-8584550985781034000"s},
        {"unicode key", "ключ🚌", 42},
        {"empty key", "", 5},
    };
}

TEST_F(StoreTest, EveryKindReadsBackBitExactAtOnceAndAfterReopen) {
    const auto cases = edgeValues();
    {
        auto store = open();
        // Everything is written before anything is read, so a set that disturbed an earlier key is
        // noticed.
        for (const auto& c : cases) put(*store, c);
        for (const auto& c : cases) expectStored(*store, c);
    }
    auto reopened = open();
    for (const auto& c : cases) expectStored(*reopened, c);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTest, AbsentKeysAndKeysOfAnotherKindGiveTheDefault) {
    auto store = open();
    store->setInt("Mode", 2);
    store->setFloat("LevelProgress", 0.5f);
    store->setString("nameFirst", "Ana");

    EXPECT_EQ(store->getInt("Absent"), 0);
    EXPECT_EQ(store->getInt("Absent", 1), 1);
    EXPECT_EQ(store->getFloat("Absent"), 0.0f);
    EXPECT_EQ(store->getString("Absent"), "");
    EXPECT_EQ(store->getString("Absent", "d"), "d");
    EXPECT_FALSE(store->hasKey("Absent"));
    EXPECT_FALSE(store->hasKey("MODE"));

    // A value of another kind is not converted: the int 2 read as a float or a string gives the
    // default. The key still counts as present, because hasKey does not look at the kind.
    EXPECT_EQ(store->getFloat("Mode", 9.5f), 9.5f);
    EXPECT_EQ(store->getString("Mode", "d"), "d");
    EXPECT_EQ(store->getInt("LevelProgress", 7), 7);
    EXPECT_EQ(store->getString("LevelProgress", "d"), "d");
    EXPECT_EQ(store->getInt("nameFirst", 7), 7);
    EXPECT_EQ(store->getFloat("nameFirst", 9.5f), 9.5f);
    for (const char* key : {"Mode", "LevelProgress", "nameFirst"}) EXPECT_TRUE(store->hasKey(key));
}

TEST_F(StoreTest, ASetOfAnotherKindReplacesKindAndValueOnDiskToo) {
    {
        auto store = open();
        store->setInt("Age", 30);
        store->setString("Age", "thirty");
        store->setFloat("flag", 1.5f);
        store->setInt("flag", 3);
        // With -1 as the default, neither the old 30 nor a zero converted from the text could
        // pass.
        EXPECT_EQ(store->getInt("Age", -1), -1);
        EXPECT_EQ(store->getString("Age"), "thirty");
    }
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Age", -1), -1);
    EXPECT_EQ(reopened->getString("Age"), "thirty");
    // The reopened store must not find the old float beside the new int, so the kind has to be
    // replaced on disk as well.
    EXPECT_EQ(reopened->getFloat("flag", -1.0f), -1.0f);
    EXPECT_EQ(reopened->getInt("flag"), 3);
}

TEST_F(StoreTest, AReopenSeesTheLatestValueOfEveryKeyWithoutASave) {
    {
        auto store = open();
        // No save is called here: closing the store at the end of the scope must be enough for new
        // keys and for the last of several sets.
        for (int n = 0; n < 12; ++n) store->setInt("CurrentLevel" + std::to_string(n), 1);
        store->setInt("TotalCash", 1000);
        store->setInt("TotalCash", 2000);
        store->setString("nameFirst", "A");
        store->setString("nameFirst", "An");
    }
    auto reopened = open();
    for (int n = 0; n < 12; ++n) EXPECT_EQ(reopened->getInt("CurrentLevel" + std::to_string(n)), 1);
    EXPECT_EQ(reopened->getInt("TotalCash"), 2000);
    EXPECT_EQ(reopened->getString("nameFirst"), "An");
}

TEST_F(StoreTest, AfterASaveTheMainFileAloneHoldsEveryValue) {
    // A save must not leave values only in the WAL: copy the main file without its side files
    // while the store is still open, and read the copy.
    auto store = open();
    store->setInt("SelectedVehicle", 3);
    store->setFloat("LevelProgress", 0.3f);
    store->save();
    // The copy gets a folder of its own, so no side files lie next to it when it is opened.
    const auto copy = folder / "copy" / PreferenceStore::databaseFileName;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(file(), copy);

    PreferenceStore fromCopy(copy, log);
    EXPECT_EQ(fromCopy.getInt("SelectedVehicle"), 3);
    EXPECT_EQ(fromCopy.getFloat("LevelProgress"), 0.3f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(StoreTest, TheObserverSeesEachSetAndSaveAfterItTookEffect) {
    auto store = open();
    std::vector<PrefChange> changes;
    std::vector<int> seenModes;
    // Reading the store inside the callback shows the order: if the observer ran before the set
    // took effect, the first entry would be the default -1.
    store->setObserver([&](const PrefChange& change) {
        changes.push_back(change);
        seenModes.push_back(store->getInt("Mode", -1));
    });
    store->setInt("Mode", 1);
    store->setFloat("LevelProgress", 0.1f);
    store->setString("nameFirst", "Ana");
    store->save();

    // Stops the test here on a wrong count, because the checks below index the changes directly.
    ASSERT_EQ(changes.size(), 4u);
    const auto expect = [&](size_t i, PrefChangeKind kind, const char* key, const char* value) {
        SCOPED_TRACE(i);
        EXPECT_EQ(changes[i].kind, kind);
        EXPECT_EQ(changes[i].key, key);
        EXPECT_EQ(changes[i].value, value);
    };
    // The observer gets values as text, the float 0.1f as "0.1"; a save carries an empty key and
    // an empty value.
    expect(0, PrefChangeKind::Int, "Mode", "1");
    expect(1, PrefChangeKind::Float, "LevelProgress", "0.1");
    expect(2, PrefChangeKind::String, "nameFirst", "Ana");
    expect(3, PrefChangeKind::Save, "", "");
    EXPECT_EQ(seenModes.front(), 1);

    // An empty function removes the observer, so the next set leaves the count at four.
    store->setObserver({});
    store->setInt("Mode", 2);
    EXPECT_EQ(changes.size(), 4u);
}

TEST_F(StoreTest, MissingFoldersAreCreated) {
    // Neither a nor b exists yet, so the store has to create more than one level.
    const auto deep = folder / "a" / "b" / PreferenceStore::databaseFileName;
    {
        PreferenceStore store(deep, log);
        store.setInt("Intro", 1);
    }
    PreferenceStore reopened(deep, log);
    EXPECT_EQ(reopened.getInt("Intro"), 1);
    EXPECT_TRUE(reopened.isPersistent());
}

}  // namespace
}  // namespace bd::test
