# What the Windows build (MinGW-w64, cross-compiled on Debian: ./windows.sh) takes from
# the host besides the compiler and Qt.

# GoogleTest from Debian's source package, compiled with the cross compiler.
set(GEDRA_GOOGLETEST /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian's googletest package)")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
add_subdirectory(${GEDRA_GOOGLETEST} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# (it defines GTest::gtest and GTest::gtest_main itself)

# Header-only parts: the Firebird client's interface declarations (the library itself
# is loaded at run time) and SimpleIni. Only these files of the host's /usr/include,
# through links in a folder of their own, so no Linux header reaches the cross build.
set(GEDRA_CABECALHOS_HOSPEDEIRO ${CMAKE_BINARY_DIR}/cabecalhos-hospedeiro)
file(MAKE_DIRECTORY ${GEDRA_CABECALHOS_HOSPEDEIRO})
foreach(cabecalho firebird ibase.h SimpleIni.h)
  if(NOT EXISTS /usr/include/${cabecalho})
    message(FATAL_ERROR "/usr/include/${cabecalho} não encontrado (pacotes firebird-dev e libsimpleini-dev)")
  endif()
  file(CREATE_LINK /usr/include/${cabecalho} ${GEDRA_CABECALHOS_HOSPEDEIRO}/${cabecalho} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${GEDRA_CABECALHOS_HOSPEDEIRO})

# Wide-character Windows APIs (…W) by default, and no min/max macros from windows.h.
add_compile_definitions(UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN)
