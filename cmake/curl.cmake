# libcurl as one target, lx_curl, for both platforms: Debian's shared library natively,
# the static HTTP-only build that tools/setup made for MinGW. Its package file carries
# CURL_STATICLIB and the system libraries a static libcurl needs (ws2_32 and friends).

if(WIN32)
  # The MinGW build lives outside the toolchain's root, so the root must not be prefixed.
  find_package(CURL CONFIG REQUIRED PATHS "${LX_DEPS_DIR}/curl-mingw" NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
else()
  find_package(CURL REQUIRED)
endif()

add_library(lx_curl INTERFACE)
target_link_libraries(lx_curl INTERFACE CURL::libcurl)
# The multipart form is built with curl_formadd and friends, which this curl marks
# deprecated; every user of lx_curl builds its form that way.
target_compile_definitions(lx_curl INTERFACE CURL_DISABLE_DEPRECATION)
