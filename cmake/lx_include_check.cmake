# The include check of a layer: a header-only header (an enum, an interface, declarations)
# leaves no symbol for the link check to miss, so the headers a layer's files include are
# checked by folder. Included, this file defines lx_include_check; run with -P, it checks
# the files an inputs file names.
#
# lx_include_check(name FOLDERS folders... LINKS targets... [ROOTS roots...])
#   Fails the build of `name` when a header or source in FOLDERS includes a header that lies
#   in none of FOLDERS nor in the include reach of a target of LINKS (the target property
#   LX_INCLUDE_REACH: a folder list, relative to the source tree). An include is checked when
#   it is quoted or, in angle brackets, begins with a folder of the source tree; with ROOTS,
#   only those that begin with one of the roots. A header counts by its folder alone, so a
#   relative include ("../x.h", "x.h") is refused like one from a layer above.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(LX_INCLUDE_CHECK_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  # lx_include_reach(out targets...): appends to the list `out` the include reach of each
  # target that has one.
  function(lx_include_reach out)
    set(reach ${${out}})
    foreach(target ${ARGN})
      if(TARGET ${target})
        get_target_property(found ${target} LX_INCLUDE_REACH)
        if(found)
          list(APPEND reach ${found})
        endif()
      endif()
    endforeach()
    list(REMOVE_DUPLICATES reach)
    set(${out} ${reach} PARENT_SCOPE)
  endfunction()

  function(lx_include_check name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "FOLDERS;LINKS;ROOTS")
    set(allowed ${arg_FOLDERS})
    lx_include_reach(allowed ${arg_LINKS})
    set(files)
    foreach(folder ${arg_FOLDERS})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.h
           ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
      list(APPEND files ${found})
    endforeach()
    set(inputs ${CMAKE_CURRENT_BINARY_DIR}/${name}_include_check.cmake)
    file(CONFIGURE OUTPUT ${inputs} CONTENT "set(layer ${name})
set(source_dir \"${CMAKE_SOURCE_DIR}\")
set(files \"${files}\")
set(allowed \"${allowed}\")
set(roots \"${arg_ROOTS}\")
")
    set(stamp ${CMAKE_CURRENT_BINARY_DIR}/${name}_include_check.stamp)
    add_custom_command(
      OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DINPUTS=${inputs} -P ${LX_INCLUDE_CHECK_SCRIPT}
      COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
      DEPENDS ${files} ${inputs} ${LX_INCLUDE_CHECK_SCRIPT}
      COMMENT "Checking the includes of ${name}"
      VERBATIM)
    add_custom_target(${name}_include_check ALL DEPENDS ${stamp})
    # Whatever builds the layer runs its check first.
    add_dependencies(${name} ${name}_include_check)
  endfunction()
  return()
endif()

cmake_minimum_required(VERSION 3.25)
include(${INPUTS})
set(refused)
foreach(file ${files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX MATCH "include[ \t]*([<\"])([^>\"]*)" match "${line}")
    set(bracket ${CMAKE_MATCH_1})
    set(header ${CMAKE_MATCH_2})
    string(REGEX MATCH "^[^/]*" first "${header}")
    if(roots)
      if(NOT first IN_LIST roots)
        continue()
      endif()
    elseif(bracket STREQUAL "<" AND (first STREQUAL header OR NOT IS_DIRECTORY ${source_dir}/${first}))
      continue() # a system or third-party header
    endif()
    get_filename_component(folder "${header}" DIRECTORY)
    if(NOT folder IN_LIST allowed)
      file(RELATIVE_PATH where ${source_dir} ${file})
      string(APPEND refused "\n  ${where} includes ${header}")
    endif()
  endforeach()
endforeach()
if(refused)
  list(JOIN allowed ", " reach)
  message(FATAL_ERROR "The include check of ${layer} failed: its files may include headers of "
                      "${reach} only, but${refused}")
endif()
