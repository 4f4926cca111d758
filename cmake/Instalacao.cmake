# What `cmake --install` puts in place (and so what the Debian package holds): the
# programs, the desktop entry, the icon, the AppStream metainfo, a manual page per
# program made from its own --help, the lock folder of the embedded engine, and the
# package's documents.
include(GNUInstallDirs)
# The package's own name, not the project's.
set(GEDRA_PASTA_DOCUMENTOS ${CMAKE_INSTALL_DATADIR}/doc/gedra)
# Folders as Debian has them (rwxr-xr-x), whatever the umask of who builds.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(GEDRA_PACOTE_FONTES ${CMAKE_SOURCE_DIR}/pacote)
set(GEDRA_ID_APLICACAO org.gedra.GedraMURT8)
set(GEDRA_ICONE ${CMAKE_SOURCE_DIR}/src/windows/imagens/gedra.svg)
set(GEDRA_GERADOS ${CMAKE_BINARY_DIR}/pacote)
file(MAKE_DIRECTORY ${GEDRA_GERADOS})

set(GEDRA_PROGRAMAS GedraMURT8 gedra-lote gedra-demo)
if(TARGET gedra-validar)
  list(APPEND GEDRA_PROGRAMAS gedra-validar)
endif()
install(TARGETS ${GEDRA_PROGRAMAS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${GEDRA_PACOTE_FONTES}/${GEDRA_ID_APLICACAO}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${GEDRA_PACOTE_FONTES}/${GEDRA_ID_APLICACAO}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${GEDRA_ICONE} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# tmpfiles.d lives under /usr/lib on every architecture, not in the multiarch folder.
install(FILES ${GEDRA_PACOTE_FONTES}/gedra-tmpfiles.conf DESTINATION lib/tmpfiles.d RENAME gedra.conf)
install(FILES ${GEDRA_PACOTE_FONTES}/copyright DESTINATION ${GEDRA_PASTA_DOCUMENTOS})
# A commented Murt.ini to copy; the programs name it when they find none.
install(FILES ${GEDRA_PACOTE_FONTES}/Murt.ini DESTINATION ${GEDRA_PASTA_DOCUMENTOS}/examples)

set(GEDRA_ARQUIVOS_GERADOS "")

# The icon in the sizes that desktops without an SVG loader look for (rsvg-convert, which
# also renders the windows' pictures: src/windows/ImagensJanelas.cmake).
foreach(tamanho 48 128)
  set(png ${GEDRA_GERADOS}/icones/${tamanho}x${tamanho}/gedra.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${GEDRA_GERADOS}/icones/${tamanho}x${tamanho}
    COMMAND ${GEDRA_RSVG} -w ${tamanho} -h ${tamanho} -o ${png} ${GEDRA_ICONE}
    DEPENDS ${GEDRA_ICONE} VERBATIM)
  list(APPEND GEDRA_ARQUIVOS_GERADOS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${tamanho}x${tamanho}/apps)
endforeach()

# Manual pages from each program's own --help, so they never fall behind it.
find_program(GEDRA_HELP2MAN help2man)
set(GEDRA_RESUMO_GedraMURT8 "gera os arquivos digitais da SRP (janela)")
set(GEDRA_RESUMO_gedra-lote "gera os arquivos digitais da SRP sem janela")
set(GEDRA_RESUMO_gedra-demo "cria uma instalação de demonstração do Gedra")
set(GEDRA_RESUMO_gedra-validar "confere um conjunto de arquivos digitais da SRP")
if(GEDRA_HELP2MAN)
  list(JOIN GEDRA_PROGRAMAS "," GEDRA_LISTA_PROGRAMAS)
  foreach(programa IN LISTS GEDRA_PROGRAMAS)
    set(pagina ${GEDRA_GERADOS}/man/${programa}.1.gz)
    add_custom_command(OUTPUT ${pagina}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${GEDRA_GERADOS}/man
      COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
              ${CMAKE_SOURCE_DIR}/cmake/pagina_manual.sh ${GEDRA_HELP2MAN} $<TARGET_FILE:${programa}>
              "${GEDRA_RESUMO_${programa}}" ${GEDRA_PACOTE_FONTES}/manual.h2m ${pagina} ${GEDRA_LISTA_PROGRAMAS}
      DEPENDS ${programa} ${GEDRA_PACOTE_FONTES}/manual.h2m ${CMAKE_SOURCE_DIR}/cmake/pagina_manual.sh
      VERBATIM)
    list(APPEND GEDRA_ARQUIVOS_GERADOS ${pagina})
    install(FILES ${pagina} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  endforeach()
else()
  message(WARNING "help2man não encontrado: as páginas de manual não são geradas (scripts/instalar.sh o instala)")
endif()

set(GEDRA_CHANGELOG ${GEDRA_GERADOS}/changelog.gz)
add_custom_command(OUTPUT ${GEDRA_CHANGELOG}
  COMMAND sh -c "gzip -9n < \"$1\" > \"$2\"" sh ${GEDRA_PACOTE_FONTES}/changelog ${GEDRA_CHANGELOG}
  DEPENDS ${GEDRA_PACOTE_FONTES}/changelog VERBATIM)
list(APPEND GEDRA_ARQUIVOS_GERADOS ${GEDRA_CHANGELOG})
install(FILES ${GEDRA_CHANGELOG} DESTINATION ${GEDRA_PASTA_DOCUMENTOS})

add_custom_target(arquivos_instalacao ALL DEPENDS ${GEDRA_ARQUIVOS_GERADOS})
