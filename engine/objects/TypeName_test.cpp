#include "engine/objects/TypeName.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

/// A type read from outside, in a buffer that is gone by the time the type is read.
TypeName Copied(const std::string& text) {
    std::string buffer = text;
    TypeName type;
    type.Assign(buffer);
    buffer.assign(buffer.size(), 'x');
    return type;
}

} // namespace

TEST(TypeName, ReadsTheSameWhetherHeldOrCopied) {
    const TypeName held = StaticText("MatrixTemplate<X>");
    const TypeName copied = Copied("MatrixTemplate<X>");
    EXPECT_EQ(held, copied);
    EXPECT_EQ(held.View(), "MatrixTemplate<X>");
    EXPECT_EQ(copied.View(), "MatrixTemplate<X>");
    EXPECT_EQ(held.String(), copied.String());
    // Both end in a null character, for the interfaces that read a C string.
    EXPECT_EQ(std::strlen(held.c_str()), held.View().size());
    EXPECT_EQ(std::strlen(copied.c_str()), copied.View().size());
    EXPECT_EQ(TypeName().View(), "SimObject");
}

TEST(TypeName, ACopyOutlivesItsSource) {
    const std::vector<std::string> texts = {"", "Wall", "a type longer than any short string buffer holds"};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        auto source = std::make_unique<TypeName>(Copied(text));
        TypeName constructed(*source);
        TypeName assigned = StaticText("Point");
        assigned = *source;
        source.reset();
        EXPECT_EQ(constructed.View(), text);
        EXPECT_EQ(assigned.View(), text);
        EXPECT_EQ(std::strlen(assigned.c_str()), text.size());
    }
}

TEST(TypeName, TakingNewTextLeavesNothingOfTheOld) {
    TypeName type = Copied("FromAFile");
    const TypeName& same = type;
    type = same;
    EXPECT_EQ(type.View(), "FromAFile");
    type.Assign(type.View());
    EXPECT_EQ(type.View(), "FromAFile");
    type = StaticText("Point");
    EXPECT_EQ(type.View(), "Point");
    type.Assign("Longer than the one before it");
    EXPECT_EQ(type.View(), "Longer than the one before it");
    TypeName other = StaticText("Layout");
    type = other;
    EXPECT_EQ(type, other);
    EXPECT_NE(type, std::string_view("Point"));
}
