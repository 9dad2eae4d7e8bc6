// A file of the first schema, as its build wrote it, still opens with every value.
#include "tests/store/StoreFixture.h"

namespace bd::test {
namespace {

void expectSchemaOneValues(const PreferenceStore& store) {
    EXPECT_EQ(store.getInt("TotalCash"), 2147483647);
    // The literal 2147483648 does not fit an int, so the lowest value is written as -2147483647 -
    // 1.
    EXPECT_EQ(store.getInt("Mode"), -2147483647 - 1);
    EXPECT_EQ(store.getInt("mode"), 2);
    EXPECT_EQ(store.getFloat("LevelProgress"), 0.3f);
    ASSERT_NE(store.value("Volume"), nullptr);
    // Compared as bits because -0 equals 0 as a float, and the signalling NaN below equals
    // nothing, itself included.
    EXPECT_EQ(std::get<FloatBits>(*store.value("Volume")).bits, 0x80000000u);
    ASSERT_NE(store.value("Odd"), nullptr);
    EXPECT_EQ(std::get<FloatBits>(*store.value("Odd")).bits, 0x7f800001u);
    // The explicit length 5 keeps the bytes after the NUL; without it the expected string would
    // end at An.
    EXPECT_EQ(store.getString("nameFirst"), std::string("An\0a\xff", 5));
    EXPECT_EQ(store.getString("Digits"), "0123");
    EXPECT_EQ(store.getString(""), "empty key");
}

long long userVersion(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &row, nullptr);
    // If the open or the prepare fails, row is null, sqlite3_step reports misuse and the result is
    // -1, which differs from the expected 2.
    const long long version = sqlite3_step(row) == SQLITE_ROW ? sqlite3_column_int64(row, 0) : -1;
    sqlite3_finalize(row);
    sqlite3_close(db);
    return version;
}

TEST_F(StoreTest, AFileOfTheFirstSchemaOpensWithEveryValueAndMovesToTheChecked) {
    std::filesystem::copy_file(schemaOneFile(), file());
    {
        auto store = open();
        EXPECT_TRUE(store->isPersistent());
        expectSchemaOneValues(*store);
        store->setInt("Intro", 3);
    }
    EXPECT_EQ(userVersion(file()), 2);
    // The moved table refuses what this build would never write.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file().c_str(), &db), SQLITE_OK);
    // The mask drops extended detail from the result code: a CHECK failure may come as 275, and
    // 275 & 0xff is 19, SQLITE_CONSTRAINT.
    EXPECT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('odd', 9, 1)", nullptr, nullptr, nullptr) & 0xff,
        SQLITE_CONSTRAINT);
    EXPECT_EQ(
        sqlite3_exec(db, "INSERT INTO prefs VALUES('f', 2, 'zero')", nullptr, nullptr, nullptr) &
            0xff,
        SQLITE_CONSTRAINT);
    sqlite3_close(db);

    auto reopened = open();
    // The first pass read the values in the run that converted the file; this one reads them back
    // from the converted file.
    expectSchemaOneValues(*reopened);
    EXPECT_EQ(reopened->getInt("Intro"), 3);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
}  // namespace bd::test
