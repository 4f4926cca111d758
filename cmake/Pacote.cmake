# The Debian package (cpack -G DEB, or ./pacote.sh): build/gedra_<versão>_amd64.deb with
# what cmake/Instalacao.cmake installs under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gedra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_CONTACT "Equipe Gedra <gedra@gedra.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "gerador dos arquivos digitais da SRP para a contabilidade municipal")
# The long description as plain lines: CPack puts the synopsis above and indents them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "O Gedra lê a base de dados contábil de um exercício (Firebird) e grava os
quatro arquivos digitais de largura fixa da Secretaria da Receita
Previdenciária: centros de custo, lançamentos do diário geral, saldos
mensais e plano de contas, com o Relatório de Inconsistência dos dados.

Traz a janela GedraMURT8, o comando gedra-lote para automação e o
gedra-demo, que cria uma instalação de demonstração.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from the binaries; the Firebird client library
# is loaded by name when the database is opened, and the embedded engine is its plugin.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, firebird3.0-server-core, libgcrypt20, libzip4")
# The report's fonts (metric twins of the ones its layout was drawn for) and Qt's own
# Brazilian Portuguese texts for its dialogs.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "firebird3.0-server")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_SOURCE_DIR}/pacote/postinst)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)
