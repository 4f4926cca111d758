# Each folder of src/ is one library, and a folder sees only the folders of the
# libraries it links. A library publishes its headers through a folder of the build
# that holds a single link named after it (camadas/<pasta>/<pasta> -> src/<pasta>),
# so "db/ConexaoBanco.h" resolves for the targets that link gedra_db and for no other:
# an include against the direction of the layers fails to build.
function(gedra_camada alvo pasta)
  set(raiz ${CMAKE_BINARY_DIR}/camadas/${pasta})
  file(MAKE_DIRECTORY ${raiz})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${pasta} ${raiz}/${pasta} SYMBOLIC)
  target_include_directories(${alvo} PUBLIC ${raiz})
endfunction()

# A library made of the sources of one folder of src/, linking the layers below it
# (PUBLIC: a layer's headers may name the types of the layers it builds on).
# The sources are also recorded for the window program's table of units.
function(gedra_biblioteca alvo pasta)
  file(GLOB fontes CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/src/${pasta}/*.cpp
    ${CMAKE_SOURCE_DIR}/src/${pasta}/*.h
    ${CMAKE_SOURCE_DIR}/src/${pasta}/*.qrc)
  # A platform's seam sits beside its twin (BibliotecaClientePosix.cpp,
  # BibliotecaClienteWindows.cpp); the build takes the one of the target.
  if(WIN32)
    list(FILTER fontes EXCLUDE REGEX "Posix\\.cpp$")
  else()
    list(FILTER fontes EXCLUDE REGEX "[^/]Windows\\.cpp$")
  endif()
  add_library(${alvo} STATIC ${fontes})
  gedra_camada(${alvo} ${pasta})
  if(ARGN)
    target_link_libraries(${alvo} PUBLIC ${ARGN})
  endif()
  target_compile_options(${alvo} PRIVATE ${GEDRA_AVISOS})
  set_property(GLOBAL APPEND PROPERTY GEDRA_FONTES_UNIDADES ${fontes})
endfunction()
