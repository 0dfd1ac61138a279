# Compiles files into a target as C++ byte arrays. Included, it defines lx_embed_files;
# run with -P, it writes one generated source.
#
# lx_embed_files(target namespace files...): for each file, e.g. images/checkbox.png, a
# source defining in `namespace`
#     extern unsigned char const checkbox_png[];
#     extern std::size_t const checkbox_png_size;
# regenerated whenever the file changes.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(LX_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_FILE})

  function(lx_embed_files target namespace)
    foreach(file ${ARGN})
      get_filename_component(name ${file} NAME)
      string(MAKE_C_IDENTIFIER ${name} symbol)
      set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded/${symbol}.cpp)
      add_custom_command(
        OUTPUT ${out}
        COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DSYMBOL=${symbol}
                -DNAMESPACE=${namespace} -P ${LX_EMBED_SCRIPT}
        DEPENDS ${file} ${LX_EMBED_SCRIPT}
        COMMENT "Embedding ${name}"
        VERBATIM)
      target_sources(${target} PRIVATE ${out})
    endforeach()
  endfunction()
  return()
endif()

file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" digits)
if(digits EQUAL 0)
  message(FATAL_ERROR "${INPUT} is empty: an array of no bytes cannot be embedded")
endif()
string(REPEAT "[0-9a-f][0-9a-f]" 16 line_pattern)
string(REGEX REPLACE "(${line_pattern})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
string(REGEX REPLACE ", \n" ",\n    " bytes "${bytes}")
string(REGEX REPLACE "[ \n]+$" "" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT} "// Generated from ${name} by cmake/lx_embed.cmake.
#include <cstddef>

namespace ${NAMESPACE} {

extern unsigned char const ${SYMBOL}[] = {
    ${bytes}
};
extern std::size_t const ${SYMBOL}_size = sizeof(${SYMBOL});

} // namespace ${NAMESPACE}
")
