#!/usr/bin/env python3
"""Fails when the files of a source folder form a circle: a file (a header with its
source, the platform twins and a class's private XImpl.h counted as one) that includes
another which, directly or through others of the folder, includes it back.
Usage: ciclos.py src/generation ..."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/([^"/]+)\.h"', re.M)


def unidade(nome):
    base = os.path.splitext(nome)[0]
    return re.sub(r'(Posix|Windows|Impl)$', '', base)


def circulos(pasta):
    camada = os.path.basename(os.path.normpath(pasta))
    arestas = {}
    for nome in sorted(os.listdir(pasta)):
        if not nome.endswith(('.cpp', '.h')):
            continue
        de = unidade(nome)
        with open(os.path.join(pasta, nome), encoding='utf-8') as f:
            for outra_camada, para in INCLUDE.findall(f.read()):
                if outra_camada == camada and para != de:
                    arestas.setdefault(de, set()).add(para)
    # Tarjan's strongly connected components: a component of two or more is a circle.
    indice, baixo, pilha, naPilha, achados = {}, {}, [], set(), []

    def visitar(v):
        indice[v] = baixo[v] = len(indice)
        pilha.append(v)
        naPilha.add(v)
        for w in sorted(arestas.get(v, ())):
            if w not in indice:
                visitar(w)
                baixo[v] = min(baixo[v], baixo[w])
            elif w in naPilha:
                baixo[v] = min(baixo[v], indice[w])
        if baixo[v] == indice[v]:
            comp = []
            while True:
                w = pilha.pop()
                naPilha.discard(w)
                comp.append(w)
                if w == v:
                    break
            if len(comp) > 1:
                achados.append(sorted(comp))

    for v in sorted(arestas):
        if v not in indice:
            visitar(v)
    return achados


def main():
    falhou = False
    for pasta in sys.argv[1:]:
        for comp in circulos(pasta):
            print(f'{pasta}: arquivos que se incluem em círculo: {", ".join(comp)}', file=sys.stderr)
            falhou = True
    return 1 if falhou else 0


if __name__ == '__main__':
    sys.exit(main())
