// Builds without a desktop shell refuse every request.

#include <gtest/gtest.h>

#include "lxsdk/utils/shell.h"

namespace {

TEST(ShellPosix, NothingIsAccepted) {
    EXPECT_FALSE(lxsdk::utils::shell_open("https://example.com"));
}

} // namespace
