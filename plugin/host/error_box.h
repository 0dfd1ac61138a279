#pragma once

#include <exception>
#include <string>

#include "plugin/abi/host_api.h"

// The error box the host entry points show for a failure they caught, instead of letting
// it reach the host: the exception's message, or for anything not derived from
// std::exception (error == nullptr) a generic text, under the caption "Quorvel exception".

std::string error_box_caption();
std::string error_box_text(std::exception const* error);

// Shows the box with the error icon and one OK button and returns when the user closed
// it. With a basic suite the box is owned by the host's main window, without one by no
// window. Never throws: it runs inside the handlers of last resort.
void show_error(std::exception const* error, host::basic_suite const* basic) noexcept;
