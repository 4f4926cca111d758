#pragma once

#include <cstdio>
#include <future>
#include <memory>
#include <string>

class Sha256;

// One digital file being written: records go to a temporary file in the output
// folder, which takes the final name only when concluir() is called. A file that is
// abandoned (descartar, or the destructor) leaves nothing behind, so a digital file
// under its final name is always complete. The folder's SHA256SUMS follows: a file's
// line goes before the file is removed and comes back, with the new hash, once the file
// is complete (the manifest is made then if the folder has none), so every line it holds
// matches a file present. Write errors throw std::runtime_error with a message that
// names the file.
class ArquivoDigital {
public:
    explicit ArquivoDigital(std::string caminhoFinal); // a path of this system, UTF-8
    ~ArquivoDigital();
    ArquivoDigital(ArquivoDigital&&) = delete;
    ArquivoDigital(const ArquivoDigital&) = delete;
    ArquivoDigital& operator=(const ArquivoDigital&) = delete;

    void abrir();                                       // deletes an earlier file of the same name first
    void escreverRegistro(const std::string& registro); // the record, then CR LF
    long long registros() const { return registros_; }
    void concluir();  // flush, close, rename to the final name
    void descartar(); // close and remove the temporary file (and no final file)
    const std::string& caminhoFinal() const { return final_; }

    // Removes the file under this name and its temporary file, when there are any;
    // throws std::runtime_error naming the file when it cannot.
    static void remover(const std::string& caminhoFinal);

private:
    // The records gathered are hashed and written together: the file's hash comes with its
    // writing, not from reading it again. A block is hashed on a thread of its own while it
    // is written and the next one is made.
    void despejar();
    void esperarResumo();

    std::string final_;
    std::string temporario_;
    std::FILE* f_ = nullptr;
    long long registros_ = 0;
    std::string pendente_;
    std::string emResumo_; // the block being hashed
    std::unique_ptr<Sha256> resumo_;
    std::future<void> resumindo_;
    long long naoEnviados_ = 0; // bytes written since the system was last asked to start writing them
};
