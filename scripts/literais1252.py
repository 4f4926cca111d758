#!/usr/bin/env python3
"""Rewrites the engine literals that spell Windows-1252 as \\xNN escapes ("d\\xE9" "bitos")
into the readable form that compiles to the same bytes ("débitos"_w1252, format/Literal1252.h).

    scripts/literais1252.py FILE...        rewrites the files in place, lists what it left

A run of adjacent literals stays one run, split only where the line was long; the
suffix goes on its last literal, and applies to the whole run. A run it cannot rewrite without doubt is
left as it stands and listed: an ASCII \\x or octal escape (merging could change what it
means), a byte Windows-1252 leaves unassigned, a prefixed or raw literal. Run clang-format
on the files afterwards; the compiler checks the rest (the golden files prove the bytes).
"""
import re
import sys

ESCAPE_ALTO = re.compile(r"\\x([89A-Fa-f][0-9A-Fa-f])")
INDEFINIDOS = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def fichas(texto):
    """The string literals, as (start, end, plain), and None for any other token between
    them; comments and character literals are skipped. A literal with a prefix or a suffix
    is not plain; a raw literal is passed over."""
    i, n = 0, len(texto)
    while i < n:
        c = texto[i]
        if texto.startswith("//", i):
            fim = texto.find("\n", i)
            i = n if fim < 0 else fim
        elif texto.startswith("/*", i):
            i = texto.index("*/", i) + 2
        elif c == "'" and not (i > 0 and texto[i - 1].isalnum()):
            j = i + 1
            while texto[j] != "'":
                j += 2 if texto[j] == "\\" else 1
            i = j + 1
            yield None
        elif c == '"':
            prefixado = i > 0 and (texto[i - 1].isalnum() or texto[i - 1] == "_")
            if prefixado and texto[i - 1] == "R":
                delim = texto[i + 1 : texto.index("(", i)]
                i = texto.index(")" + delim + '"', i) + len(delim) + 2
                yield None
                continue
            j = i + 1
            while texto[j] != '"':
                j += 2 if texto[j] == "\\" else 1
            sufixado = j + 1 < n and (texto[j + 1].isalnum() or texto[j + 1] == "_")
            yield (i, j + 1, not (prefixado or sufixado))
            i = j + 1
        elif c.isspace():
            i += 1
        else:
            i += 1
            yield None


def grupos(texto):
    """Runs of adjacent literals, which the compiler joins into one."""
    atual = []
    for f in fichas(texto):
        if f is None:
            if atual:
                yield atual
            atual = []
        else:
            atual.append(f)
    if atual:
        yield atual


def reescrever(corpo):
    """The body of one literal without its quotes, or None when it must stay as it is."""
    saida, i = [], 0
    while i < len(corpo):
        if corpo[i] != "\\":
            saida.append(corpo[i])
            i += 1
            continue
        m = ESCAPE_ALTO.match(corpo, i)
        if m:
            byte = int(m.group(1), 16)
            if byte in INDEFINIDOS:
                return None
            saida.append(bytes([byte]).decode("cp1252"))
            i = m.end()
        elif corpo[i + 1] in "xX01234567":
            return None
        else:
            saida.append(corpo[i : i + 2])
            i += 2
    return "".join(saida)


def converter(caminho):
    texto = open(caminho, encoding="utf-8").read()
    trocas, deixados = [], []
    for g in grupos(texto):
        if not all(simples for _, _, simples in g):
            continue
        corpos = [texto[a + 1 : b - 1] for a, b, _ in g]
        if not any(ESCAPE_ALTO.search(c) for c in corpos):
            continue
        novos = [reescrever(c) for c in corpos]
        if None in novos:
            deixados.append(texto.count("\n", 0, g[0][0]) + 1)
            continue
        # A literal split only so that an escape would not swallow the next letter
        # ("d\xE9" "bitos") joins the one before; a split for the line's length stays.
        pecas = [novos[0]]
        for antes, corpo, novo in zip(corpos, corpos[1:], novos[1:]):
            if re.search(r"\\x[0-9A-Fa-f]{2}$", antes) and re.match(r"[0-9A-Fa-f]", corpo):
                pecas[-1] += novo
            else:
                pecas.append(novo)
        trocas.append((g[0][0], g[-1][1], "\n".join('"' + p + '"' for p in pecas) + "_w1252"))
    for ini, fim, novo in reversed(trocas):
        texto = texto[:ini] + novo + texto[fim:]
    if trocas and '#include "format/Literal1252.h"' not in texto:
        # After the last of our own includes (or the first include when there are none).
        nossos = list(re.finditer(r'^#include "[^"]+"\n', texto, re.M))
        todos = list(re.finditer(r"^#include [<\"][^>\"]+[>\"]\n", texto, re.M))
        ponto = (nossos[-1] if nossos else todos[-1]).end()
        texto = texto[:ponto] + '#include "format/Literal1252.h"\n' + texto[ponto:]
    open(caminho, "w", encoding="utf-8").write(texto)
    return len(trocas), deixados


if __name__ == "__main__":
    for arquivo in sys.argv[1:]:
        feitos, deixados = converter(arquivo)
        if feitos or deixados:
            print(f"{arquivo}: {feitos} reescritos" + (f"; deixados nas linhas {deixados}" if deixados else ""))
