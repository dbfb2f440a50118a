/*
 * Pins down how numbers are turned into text and rounded, and how the save store treats absent,
 * zero and persisted values. The formatting tests are tables of input and exact result. The store
 * test runs on the scene fixture because it restarts the engine between writing and reading.
 */
#include <gtest/gtest.h>

#include "game/progress/Format.h"
#include "game/progress/SaveStore.h"
#include "tests/support/SceneFixture.h"

TEST(FormatTest, GameFormats) {
    // The float literals widen to double before rounding: 0.35f is slightly below 0.35 and gives
    // 0.3, while 19.95f is slightly above 19.95 and gives 20.0. The exact tie 0.25 goes to the
    // even digit, and -0.04 loses its minus sign.
    struct { double v; const char* f1; } f1[] = {{12.5, "12.5"}, {0.25, "0.2"}, {0.75, "0.8"}, {0.35f, "0.3"}, {19.95f, "20.0"}, {-0.04, "0.0"}, {30, "30.0"}, {1.05, "1.1"}};
    for (auto& c : f1) EXPECT_EQ(Format::F1(c.v), c.f1) << c.v;
    struct { float v; const char* g; } g[] = {{12.5f, "12.5"}, {30.0f, "30"}, {0.1f, "0.1"}, {-3.25f, "-3.25"}, {1e20f, "1E+20"}};
    for (auto& c : g) EXPECT_EQ(Format::General(c.v), c.g);
    EXPECT_EQ(Format::General(42), "42");
    struct { double v; const char* n2; } n2[] = {{1234.5, "1,234.50"}, {0, "0.00"}, {999.999, "1,000.00"}, {-1234567.891, "-1,234,567.89"}, {12, "12.00"}};
    for (auto& c : n2) EXPECT_EQ(Format::N2(c.v), c.n2);
}

TEST(FormatTest, RoundMoneyKeepsOneDecimalTiesToEven) {
    struct { double v, rounded; } cases[] = {{12.34, 12.3}, {12.36, 12.4}, {12.25, 12.2}, {12.75, 12.8}, {-1.25, -1.2}, {-1.26, -1.3}, {100, 100}, {0.04, 0}};
    for (auto& c : cases) EXPECT_EQ(Format::RoundMoney(c.v), c.rounded) << c.v;
}

class SaveStoreTest : public cwtest::SceneFixture {};

TEST_F(SaveStoreTest, ConventionsOfTheGameStore) {
    EXPECT_EQ(SaveStore::GetInt("Days"), 0);
    EXPECT_EQ(SaveStore::GetFloat("Money"), 0.0f);
    EXPECT_EQ(SaveStore::GetString("LastGiftTime"), "");
    SaveStore::SetInt("Lamp", 0);
    EXPECT_TRUE(SaveStore::HasKey("Lamp"));  // a key written with 0 exists
    SaveStore::SetInt("isСandidateCookie", 1);
    EXPECT_FALSE(SaveStore::HasKey("isCandidateCookie"));  // the Latin spelling is another key
    SaveStore::SetFloat("Money", 19.9f);
    RestartEngine();
    EXPECT_EQ(SaveStore::GetFloat("Money"), 19.9f);
    EXPECT_EQ(SaveStore::GetInt("isСandidateCookie"), 1);
    SaveStore::DeleteAll();
    EXPECT_FALSE(SaveStore::HasKey("Money"));
}
