# What the Windows package holds (`cmake --install` into a folder; ./windows.sh makes the
# zip and the installer of it): the programs, the Qt and MinGW run-time files they need
# beside them, Qt's plugins (platform, styles, image formats), Qt's Portuguese
# translations and the icon. The Firebird 3 embedded files are not among them: they come
# from Firebird's own kit (README, Windows).
set(GEDRA_QT_WINDOWS ${QT6_INSTALL_PREFIX})
if(NOT GEDRA_QT_WINDOWS)
  get_filename_component(GEDRA_QT_WINDOWS ${Qt6_DIR}/../../.. ABSOLUTE)
endif()
install(TARGETS GedraMURT8 gedra-lote gedra-validar RUNTIME DESTINATION .)
foreach(modulo Core Gui Widgets PrintSupport)
  install(FILES ${GEDRA_QT_WINDOWS}/bin/Qt6${modulo}.dll DESTINATION .)
endforeach()
foreach(plugin platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qico.dll)
  get_filename_component(pasta ${plugin} DIRECTORY)
  install(FILES ${GEDRA_QT_WINDOWS}/plugins/${plugin} DESTINATION ${pasta})
endforeach()
# Print support's plugin, when the Qt build has one (the native print dialog).
file(GLOB plugins_impressao ${GEDRA_QT_WINDOWS}/plugins/printsupport/*.dll)
if(plugins_impressao)
  install(FILES ${plugins_impressao} DESTINATION printsupport)
endif()

# MinGW's run time, from the cross compiler that built the programs.
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-libgcc-file-name OUTPUT_VARIABLE libgcc OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(pasta_gcc ${libgcc} DIRECTORY)
find_file(GEDRA_WINPTHREAD libwinpthread-1.dll PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
install(FILES ${pasta_gcc}/libstdc++-6.dll ${pasta_gcc}/libgcc_s_seh-1.dll ${GEDRA_WINPTHREAD} DESTINATION .)
# The receipt's SHA-256 (libgcrypt and the library it needs), from Debian's MinGW packages.
foreach(dll libgcrypt-20.dll libgpg-error-0.dll)
  find_file(GEDRA_DLL_${dll} ${dll} PATHS /usr/x86_64-w64-mingw32/bin NO_DEFAULT_PATH REQUIRED)
  install(FILES ${GEDRA_DLL_${dll}} DESTINATION .)
endforeach()

# Qt's own texts in Portuguese (the host's, the same release: .qm files are the same on
# every platform).
set(GEDRA_QT_PT /usr/share/qt6/translations/qtbase_pt_BR.qm)
if(EXISTS ${GEDRA_QT_PT})
  install(FILES ${GEDRA_QT_PT} DESTINATION translations)
else()
  message(WARNING "qtbase_pt_BR.qm não encontrado (pacote qt6-translations-l10n): o pacote sai sem as traduções do Qt")
endif()

# The program's icon: in the executable (Explorer, the task bar) and as a file for the
# installer's shortcut, from the PNGs the windows use.
# (gedra.ico: src/windows/ImagensJanelas.cmake, beside the PNGs it is made of)
set(GEDRA_ICO ${CMAKE_BINARY_DIR}/gedra.ico)
set(GEDRA_RC ${CMAKE_BINARY_DIR}/GedraMURT8.rc)
file(CONFIGURE OUTPUT ${GEDRA_RC} CONTENT "1 ICON \"${GEDRA_ICO}\"\n")
set_source_files_properties(${GEDRA_RC} PROPERTIES OBJECT_DEPENDS ${GEDRA_ICO})
target_sources(GedraMURT8 PRIVATE ${GEDRA_RC})
add_dependencies(GedraMURT8 gedra_janelas)
install(FILES ${GEDRA_ICO} DESTINATION .)

# A window program: no console of its own beside the window. Its --help and --version
# still reach a redirected output (GedraMURT8 --help > ajuda.txt).
set_target_properties(GedraMURT8 PROPERTIES WIN32_EXECUTABLE ON)

# What a Windows user reads: LEIAME.txt (what Gedra needs and the first steps), the
# commented example of Murt.ini (not named Murt.ini: beside the programs that name would
# be the settings), the program's licence and the licence texts of what ships with it,
# as Debian records them. Text files in Windows' habits: CR LF; the example in
# Windows-1252 like every Murt.ini of the suite; the rest UTF-8 with its mark, which
# Notepad recognises.
set(GEDRA_TEXTOS_WINDOWS ${CMAKE_BINARY_DIR}/textos-windows)
file(MAKE_DIRECTORY ${GEDRA_TEXTOS_WINDOWS}/licencas)
string(ASCII 239 187 191 GEDRA_MARCA_UTF8)
function(gedra_texto_windows origem destino)
  file(READ ${origem} texto)
  if(ARGN) # our own texts: what depends on the bundle's Firebird client
    string(CONFIGURE "${texto}" texto @ONLY)
  endif()
  string(REPLACE "\r\n" "\n" texto "${texto}")
  string(REPLACE "\n" "\r\n" texto "${texto}")
  file(WRITE ${GEDRA_TEXTOS_WINDOWS}/${destino} "${GEDRA_MARCA_UTF8}${texto}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${origem})
endfunction()
# The Firebird client for Windows, when the build of ./windows.sh made one
# (scripts/construir-fbclient-mingw.sh): with it, server mode needs nothing installed.
set(GEDRA_FBCLIENT_WINDOWS "" CACHE PATH "Folder of a fbclient.dll for 64-bit Windows and its licences, to ship")
if(GEDRA_FBCLIENT_WINDOWS)
  set(CLIENTE_FIREBIRD "Nesta estação não é preciso\n    instalar nada do Firebird: o cliente (fbclient.dll) vem na pasta do programa.")
  set(LICENCA_FIREBIRD "  fbclient.dll (o cliente do Firebird 3): Initial Developer's Public License 1.0 e\n    InterBase Public License 1.0 (licencas\\Firebird-IDPL.txt, licencas\\Firebird-IPL.txt,\n    licencas\\Firebird.txt).")
else()
  set(CLIENTE_FIREBIRD "Nesta estação basta o cliente\n    do Firebird 3 para Windows de 64 bits: o fbclient.dll do kit zip (abaixo), copiado para\n    a pasta do programa.")
  set(LICENCA_FIREBIRD "  Os arquivos do Firebird 3 que o escritório puser na pasta do programa: Initial\n    Developer's Public License 1.0 e InterBase Public License 1.0 (os textos vêm no kit).")
endif()
gedra_texto_windows(${CMAKE_SOURCE_DIR}/pacote/windows/LEIAME.txt LEIAME.txt PROPRIO)
gedra_texto_windows(${CMAKE_SOURCE_DIR}/pacote/windows/LICENCA.txt LICENCA.txt PROPRIO)
execute_process(COMMAND iconv -f UTF-8 -t WINDOWS-1252 ${CMAKE_SOURCE_DIR}/pacote/windows/Murt-exemplo.ini
                OUTPUT_VARIABLE exemplo COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" "\r\n" exemplo "${exemplo}")
file(WRITE ${GEDRA_TEXTOS_WINDOWS}/Murt-exemplo.ini "${exemplo}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/pacote/windows/Murt-exemplo.ini)
set(GEDRA_LICENCAS
  Qt.txt /usr/share/doc/libqt6core6/copyright
  LGPL-3.txt /usr/share/common-licenses/LGPL-3
  GPL-3.txt /usr/share/common-licenses/GPL-3
  LGPL-2.1.txt /usr/share/common-licenses/LGPL-2.1
  libgcrypt.txt /usr/share/doc/libgcrypt-mingw-w64-dev/copyright
  libgpg-error.txt /usr/share/doc/libgpg-error-mingw-w64-dev/copyright
  GCC.txt /usr/share/doc/gcc-mingw-w64-base/copyright
  MinGW-w64.txt /usr/share/doc/mingw-w64-x86-64-dev/copyright
  SimpleIni.txt /usr/share/doc/libsimpleini-dev/copyright)
if(GEDRA_FBCLIENT_WINDOWS)
  install(FILES ${GEDRA_FBCLIENT_WINDOWS}/fbclient.dll DESTINATION .)
  list(APPEND GEDRA_LICENCAS Firebird-IPL.txt ${GEDRA_FBCLIENT_WINDOWS}/IPLicense.txt
       Firebird-IDPL.txt ${GEDRA_FBCLIENT_WINDOWS}/IDPLicense.txt
       Firebird.txt ${GEDRA_FBCLIENT_WINDOWS}/copyright-firebird.txt)
endif()
while(GEDRA_LICENCAS)
  list(POP_FRONT GEDRA_LICENCAS nome origem)
  if(NOT EXISTS ${origem})
    message(FATAL_ERROR "${origem} não encontrado: a licença ${nome} sairia sem o seu texto")
  endif()
  gedra_texto_windows(${origem} licencas/${nome})
endwhile()
install(DIRECTORY ${GEDRA_TEXTOS_WINDOWS}/ DESTINATION .)
