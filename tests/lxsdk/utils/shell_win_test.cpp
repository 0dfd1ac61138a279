// The real shell, with a target that nothing can open: the refusal comes back as false and
// nothing is started.

#include <windows.h>

#include <gtest/gtest.h>

#include "lxsdk/utils/shell.h"

namespace {

TEST(ShellWin, TargetThatNoHandlerOpensIsReportedAsRefused) {
    EXPECT_FALSE(lxsdk::utils::shell_open("C:\\no such folder\\no such file.qzv"));
    EXPECT_FALSE(lxsdk::utils::shell_open("Z:\\missing\\x.txt"));
}

} // namespace
