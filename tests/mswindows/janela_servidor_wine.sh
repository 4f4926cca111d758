#!/usr/bin/env bash
# janela_servidor_wine.sh PASTA_GEDRA BIN_LINUX WINE TELA.png PASTA_TRABALHO
# GedraMURT8.exe of the bundle (with its own fbclient.dll) through the tests' private
# Firebird server, on a virtual screen, driven as an operator drives it: the "ARQUIVO
# DIGITAL" page, TODOS chosen from the reference list, the entity left blank (the
# consolidated set), C:\saida-janela\ typed as the folder, "Gerar Arquivos" pressed. The
# run must end in its closing box, the four files and SHA256SUMS byte for byte as the
# Linux gedra-lote writes them through the same server, and then the verdict band. The
# screen after the run is left in TELA.png. Each step waits for what the window shows
# (a window mapped, a colour drawn), never for a fixed time.
# Exit 77 (skipped) without the bundle's fbclient.dll, the Linux build, a Firebird server
# or the tools of the virtual screen.
set -uo pipefail
gedra="$1" linux="$2" wine="$3" tela="$4" trabalho="$5"
for ferramenta in Xvfb xdotool xwd convert; do
  command -v "$ferramenta" >/dev/null || { echo "sem $ferramenta: pulado"; exit 77; }
done
. "$(dirname "$0")/servidor_wine.sh"
limpezas+=("$drive_c/saida-janela" "$drive_c/GedraJanela")
rm -rf "${limpezas[@]}"

# The window keeps its last choices in the year's folder of the workstation (RARIVIDEZE.ini).
murt "$trabalho/janela-config" "$dados/bases" 'Diretorio_Servidor=C:\GedraJanela\'
mkdir -p "$drive_c/GedraJanela/ARQ2008" "$drive_c/saida-janela"

exec 3>"$trabalho/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 3>&-
trap 'WINEPREFIX="$prefixo" wineserver -k 2>/dev/null; wait "${programa:-}" 2>/dev/null; kill $xvfb 2>/dev/null; parar_servidor' EXIT
for _ in $(seq 100); do [ -s "$trabalho/display" ] && break; sleep 0.2; done
export DISPLAY=":$(cat "$trabalho/display")"
# A wine server left by the programs run before (without a screen) would keep its
# desktop without one: this run starts its own, on this screen.
WINEPREFIX="$prefixo" wineserver -k 2>/dev/null
WINEPREFIX="$prefixo" wineserver -w 2>/dev/null

tela_agora() { xwd -root -silent | convert xwd:- "png:$1" 2>/dev/null; }
desistir() { # MOTIVO: the screen as it was, and what the program said
  falha "$1"
  tela_agora "$tela"
  echo "tela em $tela; janelas:"; xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | sed 's/^/  /'
  sed 's/\r$//' "$trabalho/saida" | grep -v -e '^qt\.qpa' -e 'EnableNonClientDpiScaling' -e 'fromWinHICON' | head -20
  exit 1
}
# Waits (up to SEGUNDOS) until a window whose title matches EXPRESSAO is on the screen;
# prints its id.
esperar_janela() { # EXPRESSAO SEGUNDOS
  local id
  id="$(timeout "$2" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)"
  [ -n "$id" ] && echo "$id"
}
# The visible windows' titles, one per line, but the main window's.
outras_janelas() {
  xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | grep -v -e '^Gerador de Arquivos - Secretaria'
}
clicar() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click 1; } # X Y in the window

WINEPATH= QT_PLUGIN_PATH= "$wine" "$gedra/GedraMURT8.exe" --config "$trabalho/janela-config" "" operador \
  >"$trabalho/saida" 2>&1 &
programa=$!
disown "$programa" # its end is seen with kill -0; the job table need not report it

principal="$(esperar_janela '^Gerador de Arquivos - Secretaria' 180)" ||
  desistir "a janela principal não apareceu em 180 s"
# X, Y: where the window's inside starts on the screen; HEIGHT: its height (maximized).
eval "$(xdotool getwindowgeometry --shell "$principal")"
echo "janela principal em ${X},${Y}, ${WIDTH}x${HEIGHT}"
# The start-up may have a word to say (the database, the client): then it is the finding.
[ -z "$(outras_janelas)" ] || desistir "uma caixa no arranque: $(outras_janelas | head -1)"

# The page: the "ARQUIVO DIGITAL" button of the side bar (152 wide, under the 68-high header).
clicar 76 144
# The reference list, opened from the keyboard as an operator may, and its first entry: TODOS.
clicar 180 100
xdotool key alt+Down
esperar_janela '^GedraMURT8$' 60 >/dev/null || desistir "a lista de referências não abriu"
xdotool key Home Return
for _ in $(seq 300); do [ -z "$(outras_janelas)" ] && break; sleep 0.2; done
[ -z "$(outras_janelas)" ] || desistir "depois de escolher TODOS: $(outras_janelas | head -1)"
# The folder field, typed.
clicar 452 149
xdotool key ctrl+a
xdotool type --delay 20 'C:\saida-janela\'
# "Gerar Arquivos": the first of the buttons along the bottom, above the status bar, in
# the window as it is now (maximized since it first showed, but read again).
eval "$(xdotool getwindowgeometry --shell "$principal")"
clicar 229 $((HEIGHT - 49))

# The run ends in its closing box: this set has data errors ("Atenção", "Arquivos Gerados
# Com Erro..."). Any other box is a failure, and says what it is.
fim=""
for _ in $(seq 1500); do
  caixa="$(outras_janelas | head -1)"
  [ "$caixa" = "Atenção" ] && { fim=1; break; }
  [ -n "$caixa" ] && [ "$caixa" != GedraMURT8 ] && desistir "a execução mostrou a caixa \"$caixa\""
  kill -0 "$programa" 2>/dev/null || desistir "o GedraMURT8.exe terminou durante a execução"
  sleep 0.2
done
[ -n "$fim" ] || desistir "a caixa de fim da execução não apareceu em 300 s"
rc=0
for nome in $(diferentes "$drive_c/saida-janela"); do falha "GedraMURT8.exe: $nome difere do gedra-lote do Linux (ou falta)"; rc=1; done
[ "$rc" -eq 0 ] && echo "ok: GedraMURT8.exe gravou os quatro arquivos iguais aos do gedra-lote do Linux"

# The box closed, the window checks the set it wrote and shows its verdict in a band of
# its own colour (red: cannot be delivered; green: can).
xdotool key Return
veredito=""
for _ in $(seq 600); do
  tela_agora "$trabalho/tela.png"
  if convert "$trabalho/tela.png" -format %c histogram:info:- 2>/dev/null | grep -q -i -e '#FDECEA' -e '#E6F4EA'; then
    veredito=1; break
  fi
  kill -0 "$programa" 2>/dev/null || break
  sleep 0.2
done
[ -n "$veredito" ] || desistir "a faixa do veredito não apareceu depois da execução"
# The receipt the window writes after its check is the Linux run's.
cmp -s "$trabalho/linux/SHA256SUMS" "$drive_c/saida-janela/SHA256SUMS" &&
  echo "ok: o SHA256SUMS da janela é o do Linux" || falha "GedraMURT8.exe: SHA256SUMS difere do Linux (ou falta)"
[ -n "$(outras_janelas)" ] && falha "uma caixa depois da validação: $(outras_janelas | head -1)"
tela_agora "$tela"
echo "tela depois da execução em $tela"
[ "$falhas" -eq 0 ] || { echo "$falhas falha(s)"; exit 1; }
