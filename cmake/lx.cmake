# Shared settings for every target of ours.

if(WIN32)
  # No runtime DLL may travel beside an .exe or the plug-in: libgcc, libstdc++ and
  # winpthread are linked in.
  add_link_options(-static -static-libgcc -static-libstdc++)
  add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0A00)
  set(LX_WINE_RUN "${CMAKE_SOURCE_DIR}/tools/wine-run")
  set(CMAKE_CROSSCOMPILING_EMULATOR "${LX_WINE_RUN};${CMAKE_BINARY_DIR}/wineprefix")
endif()

option(LX_SPLIT_DEBUG "Move the debug information of the shipped binaries into .debug files" OFF)

# Two builds of one commit give the same bytes: every time comes from the commit, and
# neither the source nor the build folder is written into any output (nor into the .debug
# files, so a debugger is pointed at the sources with its own source path setting).
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(LX_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  execute_process(COMMAND git log -1 --format=%ct WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                  OUTPUT_VARIABLE LX_SOURCE_DATE_EPOCH RESULT_VARIABLE git_status ERROR_QUIET
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(git_status EQUAL 0 AND LX_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    # A new commit or checkout dates the build anew.
    execute_process(COMMAND git rev-parse --absolute-git-dir WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
    foreach(record logs/HEAD HEAD)
      if(EXISTS ${git_dir}/${record})
        set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                                                                   ${git_dir}/${record})
        break()
      endif()
    endforeach()
  else()
    # A copy without git's records has no commit to take a time from. A fixed time, the
    # earliest a DOS date can hold (1980-01-01), keeps two builds of the copy identical
    # where the copy's file times would differ between unpackings.
    set(LX_SOURCE_DATE_EPOCH 315532800)
  endif()
endif()
# The build folder first: GCC tries the maps given last first, and the build folder may
# lie inside the source folder.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build)

if(WIN32)
  # The linker would write the time of the link into the COFF header and the export
  # directory; the check sum is computed over the image, so it follows.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

if(LX_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()

# Warnings are errors for our own code only (GoogleTest and friends keep theirs).
function(lx_target_defaults target)
  target_compile_options(
    ${target}
    PRIVATE -Wall -Wextra -Wpedantic -Werror -Wshadow -Wnon-virtual-dtor -Wconversion
            -Wsign-conversion -Wnull-dereference -Wcast-qual -Wformat=2 -Wdouble-promotion
            $<$<COMPILE_LANGUAGE:CXX,OBJCXX>:-Wold-style-cast -Woverloaded-virtual -Wextra-semi>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's own (the fuzz build uses clang).
    target_compile_options(${target} PRIVATE -Wduplicated-cond -Wduplicated-branches -Wlogical-op)
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

# A shipped binary of a LX_SPLIT_DEBUG build carries no debug information and no symbol
# table: they go to TARGET_FILE.debug beside it, which the binary names in its debug link
# (with a check sum), so a debugger or a crash dump reader finds them. The strip is part of
# the link step, so whatever uses the file (the installer's payload) only sees it stripped.
function(lx_split_debug target)
  if(NOT LX_SPLIT_DEBUG)
    return()
  endif()
  set(file $<TARGET_FILE:${target}>)
  # Rewriting the file, objcopy and strip stamp the COFF header with the present time
  # unless SOURCE_DATE_EPOCH names one.
  set(dated ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${LX_SOURCE_DATE_EPOCH})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND ${dated} ${CMAKE_OBJCOPY} --only-keep-debug ${file} ${file}.debug
    COMMAND ${dated} ${CMAKE_STRIP} --strip-all ${file}
    COMMAND ${dated} ${CMAKE_OBJCOPY} --add-gnu-debuglink=${file}.debug ${file}
    COMMENT "Moving the debug information of ${target} into its .debug file"
    VERBATIM)
endfunction()

# The user-interface backend of this build: a folder of lxsdk/ui that defines the native
# classes (drawer, bitmap, input method, popup menu, the native window's platform part).
# Builds without a window system take the headless one, which draws nothing and records
# what it is asked to draw.
# The Cocoa backend (macOS) is chosen by the preset that builds it; here it builds on GNUstep
# (cmake/lx_gnustep.cmake).
if(WIN32)
  set(LX_UI_BACKEND win)
elseif(NOT LX_UI_BACKEND STREQUAL "cocoa")
  set(LX_UI_BACKEND headless)
endif()
set(LX_UI_BACKENDS win headless cocoa)
if(LX_UI_BACKEND STREQUAL "cocoa")
  include(${CMAKE_CURRENT_LIST_DIR}/lx_gnustep.cmake)
endif()

# Sources of a folder with what belongs to other platforms left out. A backend is chosen by
# folder: files under a folder named after a backend (win/, headless/, cocoa/) build only
# with that backend. The "_win" and "_posix" suffixes mark code written against the
# operating system rather than a window system (files, folders, mapped files, the package
# reader's file code): "_win" builds only for Windows, "_posix" everywhere else. Objective-C++
# sources (.mm) live only in the Cocoa folders.
function(lx_platform_sources out)
  set(files ${ARGN})
  if(WIN32)
    list(FILTER files EXCLUDE REGEX "_posix(_test)?\\.(cpp|mm)$")
  else()
    list(FILTER files EXCLUDE REGEX "_win(_test)?\\.(cpp|mm)$")
  endif()
  foreach(backend IN LISTS LX_UI_BACKENDS)
    if(NOT backend STREQUAL LX_UI_BACKEND)
      list(FILTER files EXCLUDE REGEX "/${backend}/")
    endif()
  endforeach()
  # The macOS installer's folders build with the Cocoa backend.
  if(NOT LX_UI_BACKEND STREQUAL "cocoa")
    list(FILTER files EXCLUDE REGEX "/mac/")
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
