# Shared settings for every target of ours.

if(WIN32)
  # No runtime DLL may travel beside an .exe or the plug-in: libgcc, libstdc++ and
  # winpthread are linked in.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
  set(LX_WINE_RUN "${CMAKE_SOURCE_DIR}/tools/wine-run")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LX_WINE_RUN};${CMAKE_BINARY_DIR}/wineprefix")
endif()

if(LX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Warnings are errors for our own code only (GoogleTest and friends keep theirs).
function(lx_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow
                                           -Wnon-virtual-dtor -Wconversion -Wsign-conversion)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# Sources of a folder, with the platform variants of the other platforms left out:
# "_win" files and win/ folders build only for Windows, "_posix" files only elsewhere,
# cocoa/ folders only on macOS.
function(lx_platform_sources out)
  set(files ${ARGN})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_posix(_test)?\\.cpp$")
  else()
    list(FILTER files EXCLUDE REGEX "(_win(_test)?\\.cpp$|/win/)")
  endif()
  if(NOT APPLE)
    list(FILTER files EXCLUDE REGEX "/cocoa/")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
