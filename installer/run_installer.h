#pragma once

// Builds the installer wizard, runs it modally and destroys it, waiting for an install
// under way. Answers the program's exit code: 0 however the wizard ends, 1 when something
// failed outside the installation itself, which the user has then been told in a message
// box. Never throws.
int run_installer();
