#!/bin/sh
# run_at_144dpi.sh WINE_RUN PREFIX PROGRAM
# Runs the 144-dpi tests of PROGRAM in a Wine prefix of their own. Wine reads the screen
# resolution from the prefix's registry when a process starts, so tests sharing a prefix
# with this one would start at 144 dpi too.
set -e
"$1" "$2" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
LX_EXPECT_DPI=144 exec "$1" "$2" "$3" --gtest_filter='Dpi144*'
