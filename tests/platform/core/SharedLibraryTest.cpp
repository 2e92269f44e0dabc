/*
 * Opens real libraries by name and checks how the wrapper answers when a library or a symbol is
 * missing and when its owner is moved. A failed open gives an empty object, so callers test it as
 * a bool before they use a symbol, and error() names what could not be found.
 */
#include <gtest/gtest.h>

#include <utility>

#include "platform/core/SharedLibrary.h"

using engine::SharedLibrary;

TEST(SharedLibrary, ALibraryThatIsNotThereIsEmptyAndSaysWhy) {
    SharedLibrary missing = SharedLibrary::open("libglimmerdrop-no-such-library.so.7");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("libglimmerdrop-no-such-library.so.7"), std::string::npos)
        << missing.error();
    EXPECT_EQ(missing.symbol<void (*)()>("anything"), nullptr);
}

TEST(SharedLibrary, FindsAFunctionAndSaysWhenOneIsMissing) {
    SharedLibrary math = SharedLibrary::open("libm.so.6");
    ASSERT_TRUE(math) << math.error();
    auto* root = math.symbol<double (*)(double)>("sqrt");
    ASSERT_NE(root, nullptr);
    EXPECT_DOUBLE_EQ(root(81.0), 9.0);
    EXPECT_EQ(math.symbol<void (*)()>("glimmerdrop_no_such_function"), nullptr);
    EXPECT_NE(math.error().find("glimmerdrop_no_such_function"), std::string::npos) << math.error();
}

TEST(SharedLibrary, AMovedLibraryStaysOpenInItsNewOwner) {
    SharedLibrary first = SharedLibrary::open("libm.so.6");
    SharedLibrary second = std::move(first);
    // The move has to empty its source, or two objects would own one handle.
    EXPECT_FALSE(first);
    ASSERT_TRUE(second);
    SharedLibrary third;
    third = std::move(second);
    auto* root = third.symbol<double (*)(double)>("sqrt");
    ASSERT_NE(root, nullptr);
    EXPECT_DOUBLE_EQ(root(4.0), 2.0);
}
