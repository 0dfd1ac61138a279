# The Cocoa backend built on GNUstep: Objective-C++ in GCC's dialect (manual retain and
# release, autorelease pools), with the flags gnustep-config gives. GNUstep's include folders
# are taken as system folders, so the warnings of its headers stay out while every warning of
# our own code stays an error.

# GNUstep's Objective-C runtime is GCC's: the C++ compiler (GCC with gobjc++) compiles it.
set(CMAKE_OBJCXX_COMPILER ${CMAKE_CXX_COMPILER})
enable_language(OBJCXX)
set(CMAKE_OBJCXX_STANDARD 20)
set(CMAKE_OBJCXX_STANDARD_REQUIRED ON)
set(CMAKE_OBJCXX_EXTENSIONS OFF)
# CMake 3.25 knows no standard options for GCC's Objective-C++, so without these the standard
# above is silently dropped and the compiler's default (C++17) applies.
set(CMAKE_OBJCXX_STANDARD_DEFAULT 17)
set(CMAKE_OBJCXX20_STANDARD_COMPILE_OPTION "-std=c++20")
set(CMAKE_OBJCXX20_EXTENSION_COMPILE_OPTION "-std=gnu++20")

find_program(LX_GNUSTEP_CONFIG gnustep-config REQUIRED)
execute_process(COMMAND ${LX_GNUSTEP_CONFIG} --objc-flags OUTPUT_VARIABLE objc_flags
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${LX_GNUSTEP_CONFIG} --gui-libs OUTPUT_VARIABLE gui_libs
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
separate_arguments(objc_flags UNIX_COMMAND "${objc_flags}")
separate_arguments(gui_libs UNIX_COMMAND "${gui_libs}")

# Definitions and include folders are kept apart from the other flags; what only a make
# file or a plain build needs (dependency files, the current folder, the optimisation and
# warning levels, which the build type and lx_target_defaults choose) is left out.
set(LX_GNUSTEP_DEFINITIONS)
set(LX_GNUSTEP_INCLUDES)
set(LX_GNUSTEP_OPTIONS)
foreach(flag IN LISTS objc_flags)
  if(flag MATCHES "^-D(.+)$")
    list(APPEND LX_GNUSTEP_DEFINITIONS ${CMAKE_MATCH_1})
  elseif(flag MATCHES "^-I(.+)$")
    if(NOT CMAKE_MATCH_1 STREQUAL "." AND IS_DIRECTORY ${CMAKE_MATCH_1})
      list(APPEND LX_GNUSTEP_INCLUDES ${CMAKE_MATCH_1})
    endif()
  elseif(NOT flag MATCHES "^-(MMD|MP|g|O[0-3s]?|W.*)$")
    list(APPEND LX_GNUSTEP_OPTIONS ${flag})
  endif()
endforeach()
list(REMOVE_DUPLICATES LX_GNUSTEP_DEFINITIONS)
set(LX_GNUSTEP_LINK_OPTIONS)
set(LX_GNUSTEP_LIBRARIES)
foreach(flag IN LISTS gui_libs)
  if(flag MATCHES "^-l(.+)$")
    list(APPEND LX_GNUSTEP_LIBRARIES ${CMAKE_MATCH_1})
  elseif(NOT flag MATCHES "^-L")
    list(APPEND LX_GNUSTEP_LINK_OPTIONS ${flag})
  endif()
endforeach()

# What a target with Objective-C++ sources needs: GNUstep's headers for those sources, and
# AppKit to link.
add_library(lx_gnustep INTERFACE)
target_compile_definitions(lx_gnustep INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${LX_GNUSTEP_DEFINITIONS}>)
target_compile_options(lx_gnustep INTERFACE $<$<COMPILE_LANGUAGE:OBJCXX>:${LX_GNUSTEP_OPTIONS}>)
target_include_directories(lx_gnustep SYSTEM INTERFACE ${LX_GNUSTEP_INCLUDES})
target_link_options(lx_gnustep INTERFACE ${LX_GNUSTEP_LINK_OPTIONS})
target_link_libraries(lx_gnustep INTERFACE ${LX_GNUSTEP_LIBRARIES})

# Test programs run through tools/gnustep-run: a GNUstep user folder of their own, the test
# fonts, and an X display (its own Xvfb when none is given).
set(LX_GNUSTEP_RUN "${CMAKE_SOURCE_DIR}/tools/gnustep-run")
set(CMAKE_CROSSCOMPILING_EMULATOR "${LX_GNUSTEP_RUN}")
