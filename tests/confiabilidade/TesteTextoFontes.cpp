// The engine's text is Windows-1252 bytes: a literal of the engine written in UTF-8
// reaches the operator as two characters per accent ("nÃ£o"). So the engine's sources
// write every character beyond ASCII of a literal as its Windows-1252 escape ("n\xE3o").
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The lines where a string or character literal holds a byte beyond ASCII. Comments
// may be written in UTF-8.
std::vector<int> LinhasComLiteralNaoAscii(const fs::path& arquivo)
{
    std::vector<int> linhas;
    std::ifstream in(arquivo);
    std::string l;
    bool emComentario = false;
    for (int n = 1; std::getline(in, l); ++n) {
        char literal = 0;
        for (std::size_t i = 0; i < l.size(); ++i) {
            const char c = l[i];
            if (emComentario) {
                if (l.compare(i, 2, "*/") == 0) {
                    emComentario = false;
                    ++i;
                }
            } else if (literal) {
                if (c == '\\')
                    ++i;
                else if (c == literal)
                    literal = 0;
                else if (static_cast<unsigned char>(c) >= 0x80) {
                    linhas.push_back(n);
                    break;
                }
            } else if (l.compare(i, 2, "//") == 0) {
                break;
            } else if (l.compare(i, 2, "/*") == 0) {
                emComentario = true;
                ++i;
            } else if (c == '"' || c == '\'') {
                literal = c;
            }
        }
    }
    return linhas;
}

} // namespace

TEST(Fontes, LiteraisDoMotorSaoWindows1252)
{
    std::vector<std::string> achados;
    for (const char* camada : {"format", "db", "settings", "balances", "generation", "validation", "batch"}) {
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
    EXPECT_TRUE(achados.empty()) << "escreva como \\xNN de Windows-1252: " << ::testing::PrintToString(achados);
}
