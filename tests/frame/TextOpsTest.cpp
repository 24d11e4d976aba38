// The text operations and the one stop they raise.
#include <gtest/gtest.h>

#include <string>

#include "frame/TextOps.h"
#include "stop/RunStop.h"

namespace lifeexp {
namespace {

bool isIllegalFunctionCall(const RunStop& stop) {
    return stop.code == StopCode::IllegalFunctionCall;
}

TEST(TextOps, LeftPart) {
    // A length beyond the text takes all of it, so 5 of "No" is "No", and 0 gives an empty text.
    // Only a negative length stops.
    const std::tuple<std::string, int, std::string> cases[] = {
        {"No", 1, "N"}, {"No", 0, ""}, {"No", 2, "No"}, {"No", 5, "No"}, {"", 1, ""}, {"", 0, ""},
    };
    for (const auto& [text, n, left] : cases) EXPECT_EQ(leftPart(text, n), left) << text << n;
    try {
        leftPart("No", -1);
        ADD_FAILURE() << "no stop";
    } catch (const RunStop& stop) {
        EXPECT_TRUE(isIllegalFunctionCall(stop));
    }
}

TEST(TextOps, CodesAndCharacters) {
    EXPECT_EQ(firstCode("f"), 102);
    EXPECT_EQ(firstCode("F"), 70);
    // Where char is signed, this byte would come out as -1 without a conversion.
    EXPECT_EQ(firstCode("\xff"), 255);  // codes are unsigned
    EXPECT_EQ(textOfCode(70), "F");
    // Built by length, since a string made from the literal "\0" would be empty.
    EXPECT_EQ(textOfCode(0), std::string(1, '\0'));
    EXPECT_EQ(textOfCode(255), "\xff");
    // The unary plus turns each lambda into a plain function pointer, giving the list one common
    // type to loop over. 256 and -1 lie just outside the valid codes.
    for (auto stop : {+[] { firstCode(""); }, +[] { textOfCode(256); }, +[] { textOfCode(-1); }}) {
        try {
            stop();
            ADD_FAILURE() << "no stop";
        } catch (const RunStop& s) {
            EXPECT_TRUE(isIllegalFunctionCall(s));
        }
    }
}

}  // namespace
}  // namespace lifeexp
