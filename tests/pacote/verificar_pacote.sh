#!/usr/bin/env bash
# The Debian package as a user and a packager would check it.
#   verificar_pacote.sh montar     BUILD PASTA   builds the package into PASTA and unpacks it into PASTA/raiz
#   verificar_pacote.sh desktop    BUILD PASTA   desktop-file-validate on the installed desktop entry
#   verificar_pacote.sh appstream  BUILD PASTA   appstreamcli validate on the installed metainfo, which lists every program
#   verificar_pacote.sh lintian    BUILD PASTA   lintian shows no error
#   verificar_pacote.sh instalado  BUILD PASTA   the unpacked programs answer --version, and each has its manual page and icon sizes
# A missing tool skips the check (77); scripts/instalar.sh installs them all.
set -uo pipefail
acao="$1" build="$2" pasta="$3"
raiz="$pasta/raiz"
exigir() { command -v "$1" >/dev/null || { echo "sem $1: verificação pulada"; exit 77; }; }
falha() { echo "FALHA: $*"; exit 1; }
pacote() { ls "$pasta"/gedra_*.deb 2>/dev/null | head -1; }

case "$acao" in
montar)
  exigir cpack; exigir dpkg-deb; exigir dpkg-shlibdeps
  rm -rf "$pasta" && mkdir -p "$pasta"
  (cd "$build" && cpack -G DEB -B "$pasta" >"$pasta/cpack.log" 2>&1) || { tail -30 "$pasta/cpack.log"; falha "cpack"; }
  deb="$(pacote)"; [ -n "$deb" ] || falha "nenhum pacote em $pasta"
  dpkg-deb -x "$deb" "$raiz" || falha "dpkg-deb -x"
  dpkg-deb -c "$deb"
  ;;
desktop)
  exigir desktop-file-validate
  shopt -s nullglob; entradas=("$raiz"/usr/share/applications/*.desktop)
  [ ${#entradas[@]} -eq 1 ] || falha "esperada uma entrada .desktop, há ${#entradas[@]}"
  desktop-file-validate "${entradas[0]}" || falha "desktop-file-validate"
  grep -q '^Categories=Office;Finance;$' "${entradas[0]}" || falha "categorias"
  grep -q '^Exec=GedraMURT8' "${entradas[0]}" || falha "Exec"
  icone="$(sed -n 's/^Icon=//p' "${entradas[0]}")"
  [ -f "$raiz/usr/share/icons/hicolor/scalable/apps/$icone.svg" ] || falha "ícone $icone.svg não instalado"
  ;;
appstream)
  exigir appstreamcli
  shopt -s nullglob; meta=("$raiz"/usr/share/metainfo/*.metainfo.xml)
  [ ${#meta[@]} -eq 1 ] || falha "esperado um metainfo, há ${#meta[@]}"
  appstreamcli validate --no-net "${meta[0]}" || falha "appstreamcli validate"
  for programa in "$raiz"/usr/bin/*; do
    grep -qF "<binary>$(basename "$programa")</binary>" "${meta[0]}" || falha "o metainfo não lista $(basename "$programa")"
  done
  id="$(basename "${meta[0]}" .metainfo.xml)"
  [ -f "$raiz/usr/share/applications/$id.desktop" ] || falha "o metainfo não corresponde a uma entrada .desktop ($id)"
  ;;
lintian)
  exigir lintian
  deb="$(pacote)"; [ -n "$deb" ] || falha "pacote não montado"
  saida="$(lintian --fail-on error --info "$deb" 2>&1)"; rc=$?
  echo "$saida"
  [ $rc -eq 0 ] || falha "lintian encontrou erros"
  ;;
instalado)
  versao="$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")"
  for programa in "$raiz"/usr/bin/*; do
    nome="$(basename "$programa")"
    texto="$(env -u DISPLAY QT_QPA_PLATFORM= "$programa" --version 2>&1)" || falha "$nome --version: $texto"
    [ "$texto" = "$nome $versao" ] || falha "$nome --version deu '$texto'"
    pagina="$raiz/usr/share/man/man1/$nome.1.gz"
    [ -f "$pagina" ] || falha "sem página de manual para $nome"
    # Its name, the parts of its --help as sections, and the other programs, not itself.
    manual="$(zcat "$pagina")"
    nome_manual="$(printf '%s' "$nome" | sed 's/-/\\-/g')"
    grep -qF "$nome_manual \\- " <<<"$manual" || falha "$nome.1: NAME não traz o programa"
    # Accents as groff escapes: the page reads the same without a UTF-8 locale.
    ! LC_ALL=C grep -q '[^ -~]' <<<"$manual" || falha "$nome.1: bytes fora do ASCII (acentos sem escape do groff)"
    for secao in 'Op\(,c\(~oes:' 'C\('"'"'odigos de sa\('"'"'ida:' 'Exemplo:'; do
      grep -qxF ".SS \"$secao\"" <<<"$manual" || falha "$nome.1: sem a seção \"$secao\""
    done
    # Each example on its own line: the examples are unfilled (.nf) before their first line.
    awk '/^\.S[SH] /{e=($0==".SS \"Exemplo:\""); nf=0; next} e && /^\.nf$/{nf=1} e && !/^\./ && !nf{exit 1}' \
      <<<"$manual" || falha "$nome.1: exemplos juntados numa linha"
    veja="$(sed -n '/^\.SH "VEJA TAMB\\('"'"'EM"/,$p' <<<"$manual")"
    [ -n "$veja" ] || falha "$nome.1: sem VEJA TAMBÉM"
    ! grep -qF ".BR $nome_manual (1)" <<<"$veja" || falha "$nome.1: VEJA TAMBÉM cita a própria página"
  done
  [ -x "$raiz/usr/bin/gedra-lote" ] && [ -x "$raiz/usr/bin/GedraMURT8" ] || falha "programas ausentes"
  for t in 48 128; do
    png="$raiz/usr/share/icons/hicolor/${t}x${t}/apps/gedra.png"
    [ -f "$png" ] || falha "sem ícone ${t}x${t}"
    # Width and height from the PNG header (big-endian, after the IHDR tag).
    read -r l a <<<"$(od -An -tu4 --endian=big -j16 -N8 "$png")"
    [ "$l" = "$t" ] && [ "$a" = "$t" ] || falha "ícone ${t}x${t} tem ${l}x${a}"
  done
  grep -q '^d /tmp/firebird 1777 ' "$raiz/usr/lib/tmpfiles.d/gedra.conf" || falha "tmpfiles.d da pasta de travas"
  [ -f "$raiz/usr/share/doc/gedra/examples/Murt.ini" ] || falha "sem o Murt.ini de exemplo"
  ;;
*)
  falha "ação desconhecida: $acao"
  ;;
esac
echo "ok: $acao"
