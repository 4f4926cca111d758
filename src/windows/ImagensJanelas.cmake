# The windows' pictures are drawn as SVG (imagens/) and rendered to PNG here, at the
# sizes the windows show them and at twice those for high-density screens, so that no
# platform needs an SVG renderer at run time. Each becomes the resource
# ":/imagens/<nome>-<largura>x<altura>.png" of janelas.qrc, written here.
find_program(GEDRA_RSVG rsvg-convert REQUIRED)

set(imagens_origem ${CMAKE_CURRENT_SOURCE_DIR}/imagens)
set(imagens_saida ${CMAKE_CURRENT_BINARY_DIR}/imagens)
file(MAKE_DIRECTORY ${imagens_saida})

# Sizes besides the picture's own (its width and height in the SVG).
set(tamanhos_extra_escudo_sucesso 48x48)
set(tamanhos_extra_gedra 16x16 24x24 32x32 48x48 64x64 96x96 256x256)

file(GLOB desenhos CONFIGURE_DEPENDS ${imagens_origem}/*.svg)
set(recursos "")
set(pngs "")
foreach(desenho IN LISTS desenhos)
  get_filename_component(nome ${desenho} NAME_WE)
  file(READ ${desenho} svg LIMIT 600)
  if(NOT svg MATCHES "<svg[^>]* width=\"([0-9]+)\"[^>]* height=\"([0-9]+)\"")
    message(FATAL_ERROR "${desenho}: sem width e height em pixels")
  endif()
  math(EXPR largura2 "${CMAKE_MATCH_1} * 2")
  math(EXPR altura2 "${CMAKE_MATCH_2} * 2")
  set(tamanhos ${CMAKE_MATCH_1}x${CMAKE_MATCH_2} ${largura2}x${altura2} ${tamanhos_extra_${nome}})
  list(REMOVE_DUPLICATES tamanhos)
  foreach(tamanho IN LISTS tamanhos)
    string(REPLACE "x" ";" lados ${tamanho})
    list(GET lados 0 largura)
    list(GET lados 1 altura)
    set(png ${imagens_saida}/${nome}-${tamanho}.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${GEDRA_RSVG} -w ${largura} -h ${altura} -o ${png} ${desenho}
      DEPENDS ${desenho} VERBATIM)
    list(APPEND pngs ${png})
    string(APPEND recursos "    <file>imagens/${nome}-${tamanho}.png</file>\n")
  endforeach()
endforeach()

set(qrc ${CMAKE_CURRENT_BINARY_DIR}/janelas.qrc)
file(CONFIGURE OUTPUT ${qrc} CONTENT "<!DOCTYPE RCC>
<RCC version=\"1.0\">
  <qresource prefix=\"/\">
${recursos}  </qresource>
</RCC>
")
qt_add_resources(fontes_recursos ${qrc} OPTIONS -no-compress)
target_sources(gedra_janelas PRIVATE ${fontes_recursos})

# Windows: the program's icon file, in the sizes Explorer and the Start menu use.
if(WIN32)
  find_program(GEDRA_CONVERT NAMES convert-im6.q16 convert REQUIRED)
  set(pngs_icone "")
  foreach(tamanho 16 24 32 48 64 256)
    list(APPEND pngs_icone ${imagens_saida}/gedra-${tamanho}x${tamanho}.png)
  endforeach()
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/gedra.ico
    COMMAND ${GEDRA_CONVERT} ${pngs_icone} ${CMAKE_BINARY_DIR}/gedra.ico DEPENDS ${pngs_icone} VERBATIM)
  target_sources(gedra_janelas PRIVATE ${CMAKE_BINARY_DIR}/gedra.ico)
endif()
