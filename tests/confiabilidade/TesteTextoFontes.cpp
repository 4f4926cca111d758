// The engine's text is Windows-1252 bytes: a literal of the engine written in UTF-8
// reaches the operator as two characters per accent ("nÃ£o"). So the engine's sources
// write a literal beyond ASCII through the helper that converts it while compiling,
// "não"_w1252 (format/Literal1252.h), or as its Windows-1252 escapes ("n\xE3o"); a
// character beyond ASCII anywhere else in a literal is the fault this test finds.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

bool ParteDeNome(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// The lines where a string or character literal holds a byte beyond ASCII outside the
// helper. Adjacent string literals are one literal to the compiler, and a suffix on the
// last of them applies to them all, so a run ending in _w1252 may hold UTF-8. Comments
// may be written in UTF-8.
std::vector<int> LinhasComLiteralNaoAscii(const std::string& t)
{
    std::vector<int> linhas;
    int linha = 1;
    std::vector<int> sequencia; // lines with bytes beyond ASCII in the current run
    bool emSequencia = false;
    const auto fecharSequencia = [&](bool doAjudante) {
        if (!doAjudante)
            linhas.insert(linhas.end(), sequencia.begin(), sequencia.end());
        sequencia.clear();
        emSequencia = false;
    };
    for (std::size_t i = 0; i < t.size();) {
        const char c = t[i];
        if (t.compare(i, 2, "//") == 0) {
            while (i < t.size() && t[i] != '\n')
                ++i;
        } else if (t.compare(i, 2, "/*") == 0) {
            const std::size_t fim = t.find("*/", i + 2);
            const std::size_t ate = fim == std::string::npos ? t.size() : fim + 2;
            for (; i < ate; ++i)
                linha += t[i] == '\n';
        } else if (c == '"' || (c == '\'' && !(i > 0 && ParteDeNome(t[i - 1])))) {
            const int inicio = linha;
            bool alto = false;
            for (++i; i < t.size() && t[i] != c && t[i] != '\n'; ++i) {
                if (t[i] == '\\')
                    ++i;
                else if (static_cast<unsigned char>(t[i]) >= 0x80)
                    alto = true;
            }
            ++i;
            if (c == '\'') {
                if (emSequencia)
                    fecharSequencia(false);
                if (alto)
                    linhas.push_back(inicio);
                continue;
            }
            emSequencia = true;
            if (alto)
                sequencia.push_back(inicio);
            if (t.compare(i, 6, "_w1252") == 0) {
                i += 6;
                fecharSequencia(true);
            } else if (i < t.size() && ParteDeNome(t[i])) {
                fecharSequencia(false);
            }
        } else {
            if (c == '\n')
                ++linha;
            else if (c != ' ' && c != '\t' && c != '\r' && emSequencia)
                fecharSequencia(false);
            ++i;
        }
    }
    if (emSequencia)
        fecharSequencia(false);
    return linhas;
}

std::vector<int> LinhasComLiteralNaoAscii(const fs::path& arquivo)
{
    std::ifstream in(arquivo, std::ios::binary);
    std::ostringstream texto;
    texto << in.rdbuf();
    return LinhasComLiteralNaoAscii(texto.str());
}

} // namespace

TEST(Fontes, LiteraisDoMotorSaoWindows1252)
{
    std::vector<std::string> achados;
    for (const char* camada :
         {"format", "db", "settings", "balances", "generation", "validation", "frentes", "batch"}) {
        const fs::path pasta = fs::path(GEDRA_FONTES) / camada;
        if (!fs::exists(pasta))
            continue;
        for (const auto& f : fs::recursive_directory_iterator(pasta)) {
            const std::string ext = f.path().extension().string();
            if (ext != ".cpp" && ext != ".h")
                continue;
            for (int n : LinhasComLiteralNaoAscii(f.path()))
                achados.push_back(fs::relative(f.path(), GEDRA_FONTES).string() + ":" + std::to_string(n));
        }
    }
    EXPECT_TRUE(achados.empty()) << "escreva \"...\"_w1252 (format/Literal1252.h) ou \\xNN de Windows-1252: "
                                 << ::testing::PrintToString(achados);
}

// The rule itself, on the shapes the engine's sources take.
TEST(Fontes, LiteralNaoAsciiSoPeloAjudante)
{
    const struct {
        const char* fonte;
        std::vector<int> linhas;
    } casos[] = {
        {"f(\"n\xC3\xA3o\"_w1252);", {}},
        {"f(\"n\\xE3o\");", {}},
        {"f(\"n\xC3\xA3o\");", {1}},
        {"f('\xC3\xA3');", {1}},
        {"// n\xC3\xA3o\n/* n\xC3\xA3o */ f(\"a\");", {}},
        // a run: the suffix on its last literal covers the lines before
        {"f(\"a\xC3\xA7\xC3\xA3o \"\n  \"n\xC3\xA3o\"_w1252);", {}},
        {"f(\"a\xC3\xA7\xC3\xA3o \"\n  \"n\xC3\xA3o\");", {1, 2}},
        // a comma ends a run: the suffix of the next literal does not reach back
        {"f(\"n\xC3\xA3o\",\n  \"n\xC3\xA3o\"_w1252);", {1}},
        {"f(\"\\\"n\xC3\xA3o\"_w1252, \"\\\"\");", {}},
        {"f(u8\"n\xC3\xA3o\");", {1}},
    };
    for (const auto& caso : casos)
        EXPECT_EQ(LinhasComLiteralNaoAscii(std::string(caso.fonte)), caso.linhas) << caso.fonte;
}
