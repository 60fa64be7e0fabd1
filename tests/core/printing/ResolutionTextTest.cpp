// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "printing/ResolutionText.h"

namespace veltrona {
namespace {

// Surrounding blanks, a leading sign and leading zeros are accepted, so " 600 " gives 600 and "-0"
// gives 0. An empty optional stands for a refused text, whether it is out of range (65536, -5) or
// not plain decimal ($1F, 3.5).
TEST(ResolutionText, AcceptsDecimalValuesOfSixteenBitsOnly) {
    struct Case {
        const char* text;
        std::optional<uint16_t> value;
    } cases[] = {
        {"300", 300},     {"96", 96},     {"0", 0},
        {"65535", 65535}, {" 600 ", 600}, {"+120", 120},
        {"-0", 0},        {"0600", 600},  {"65536", {}},
        {"70000", {}},    {"-5", {}},     {"abc", {}},
        {"", {}},         {"  ", {}},     {"12a", {}},
        {"$1F", {}},      {"0x10", {}},   {"1 2", {}},
        {"+", {}},        {"3.5", {}},    {"99999999999999999999999", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseResolution(QString::fromLatin1(c.text)), c.value) << "'" << c.text << "'";
    }
}

TEST(ResolutionText, MessageQuotesTheTextAsTyped) {
    EXPECT_EQ(NotAnIntegerMessage("abc"), "'abc' is not a valid integer value");
    // A number that is merely out of range gets the same wording as text that is no number.
    EXPECT_EQ(NotAnIntegerMessage("70000"), "'70000' is not a valid integer value");
    EXPECT_EQ(NotAnIntegerMessage(""), "'' is not a valid integer value");
}

}  // namespace
}  // namespace veltrona
