# The include check (cmake/lx_include_check.cmake) run over planted files in a tree of its
# own, one case a row: the includes of one file of a layer, what the layer reaches, the roots
# it checks, and the headers it must refuse (none: the check passes).
#   cmake -DSCRIPT=cmake/lx_include_check.cmake -DWORK_DIR=DIR -P include_check_test.cmake
cmake_minimum_required(VERSION 3.25)

# case name | folder of the file | includes | reach | roots | refused
set(cases
    "upward header-only|plugin/data|\"plugin/popup/host_request.h\"|plugin/data,lxsdk/utils||plugin/popup/host_request.h"
    "a layer it does not name|plugin/controls|\"plugin/data/effect_info.h\"|plugin/controls,lxsdk/ui||plugin/data/effect_info.h"
    "a toolkit layer above the one it links|plugin/data|\"lxsdk/ui/widget.h\"|plugin/data,lxsdk/utils,lxsdk/base||lxsdk/ui/widget.h"
    "a backend below a reached folder|plugin/popup|\"lxsdk/ui/win/native_drawer.h\"|plugin/popup,lxsdk/ui||lxsdk/ui/win/native_drawer.h"
    "relative and bare|plugin/data|\"../popup/host_request.h\",\"effect_info.h\"|plugin/data||../popup/host_request.h,effect_info.h"
    "angle brackets into the tree|plugin/data|<plugin/popup/host_request.h>|plugin/data||plugin/popup/host_request.h"
    "own, reached and system headers|plugin/results|\"plugin/results/effect_slot.h\",\"plugin/data/effect_info.h\",\"lxsdk/base/text.h\",<windows.h>,<curl/curl.h>,<vector>|plugin/results,plugin/data,lxsdk/base||"
    "roots: only the plug-in's includes count|tools/host|\"tools/host/scene.h\",\"lxsdk/ui/win/native_drawer.h\",\"plugin/abi/host_api.h\",\"plugin/host/quorvel.h\"|plugin/abi|plugin|plugin/host/quorvel.h"
)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/plugin ${WORK_DIR}/lxsdk ${WORK_DIR}/tools)
set(failures)
set(number 0)
foreach(row IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 folder)
  list(GET fields 2 includes)
  list(GET fields 3 reach)
  list(GET fields 4 roots)
  list(GET fields 5 refused)
  string(REPLACE "," ";" includes "${includes}")
  string(REPLACE "," ";" reach "${reach}")
  string(REPLACE "," ";" roots "${roots}")
  string(REPLACE "," ";" refused "${refused}")

  set(text "#pragma once\n")
  set(headers)
  foreach(include IN LISTS includes)
    # Spacing as the preprocessor allows it, the check must too.
    string(APPEND text "#  include ${include} // a comment\n")
    string(REGEX REPLACE "^[<\"](.*)[>\"]$" "\\1" header "${include}")
    list(APPEND headers ${header})
  endforeach()
  set(file ${WORK_DIR}/${folder}/case_${number}.h)
  file(WRITE ${file} "${text}")
  set(inputs ${WORK_DIR}/case_${number}.cmake)
  file(WRITE ${inputs} "set(layer case_${number})
set(source_dir \"${WORK_DIR}\")
set(files \"${file}\")
set(allowed \"${reach}\")
set(roots \"${roots}\")
")
  execute_process(COMMAND ${CMAKE_COMMAND} -DINPUTS=${inputs} -P ${SCRIPT}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(said "${out}${err}")
  if(refused AND status EQUAL 0)
    string(APPEND failures "\n  ${name}: passed, but must refuse ${refused}")
  elseif(NOT refused AND NOT status EQUAL 0)
    string(APPEND failures "\n  ${name}: failed, but must pass:\n${said}")
  endif()
  foreach(header IN LISTS headers)
    string(FIND "${said}" "case_${number}.h includes ${header}\n" at)
    if(header IN_LIST refused AND at EQUAL -1)
      string(APPEND failures "\n  ${name}: ${header} is not named as refused")
    elseif(NOT header IN_LIST refused AND NOT at EQUAL -1)
      string(APPEND failures "\n  ${name}: ${header} is refused, but the layer may include it")
    endif()
  endforeach()
endforeach()

if(failures)
  message(FATAL_ERROR "The include check misjudged:${failures}")
endif()
list(LENGTH cases count)
message(STATUS "The include check judged all ${count} cases right")
