/*
 * Turns a rule code into the words a report shows: a short title, and a remedy that either points
 * the accountant to the menu of the accounting suite where the cause is corrected or asks for the
 * files to be generated again. Both functions are pure lookups over the codes the header declares.
 * Titulo looks at the code alone. Solucao also weighs the group's gravity and file type, so one
 * code can yield different remedies. All text is Windows-1252, as the header states.
 */
#include "validation/RegrasValidacao.h"

#include <map>

#include "format/LeiauteArquivos.h"
#include "format/Literal1252.h"

namespace regra {

std::string Titulo(const std::string& codigo)
{
    // Built once, on the first call: C++ runs a function-local static's initialization exactly
    // once, even with several threads, and later calls only search it. Each code must appear once
    // as a key, because building a map from an initializer list keeps the first of two equal keys
    // and drops the second.
    static const std::map<std::string, std::string> TITULOS = {
        {ARQUIVO_AUSENTE, "Arquivo ausente do conjunto"},
        {ARQUIVO_VAZIO, "Arquivo vazio"},
        {FIM_LINHA, "Fim de linha diferente de CR LF"},
        {CARACTERE, "Caractere não imprimível"_w1252},
        {TAMANHO, "Tamanho do registro"},
        {DATA, "Data inválida"_w1252},
        {DATA_EXERCICIO, "Data fora do exercício"_w1252},
        {DATA_MES, "Data do mês que não é o primeiro dia"_w1252},
        {DATA_ATUALIZACAO, "Data de atualização diferente de 1º de janeiro"_w1252},
        {VALOR, "Valor que não tem 17 dígitos"_w1252},
        {INDICADOR, "Indicador de débito/crédito inválido"_w1252},
        {TIPO_CONTA, "Tipo de conta inválido"_w1252},
        {TOTALIZADORA, "Conta totalizadora em branco"},
        {CONTA_PLANO, "Conta fora do plano de contas ou não analítica"_w1252},
        {TOTALIZADORA_PLANO, "Conta totalizadora fora do plano ou não sintética"_w1252},
        {CENTRO_CUSTO, "Centro de custo fora do arquivo de centros de custo"},
        {DUPLICADO, "Chave repetida"},
        {SALDO_FINAL, "Saldo final que não fecha"_w1252},
        {SALDO_INICIAL, "Saldo inicial diferente do saldo final do mês anterior"_w1252},
        {DIARIO_SALDOS, "Lançamentos diferentes dos saldos mensais"_w1252},
        {PARTIDAS_DOBRADAS, "Débitos e créditos do dia que não se igualam"_w1252},
        {CONTA_SINTETICA, "Movimento em conta sintética"_w1252},
        {BALANCETE, "Balancete do mês que não fecha"_w1252},
        {RECIBO, "Arquivo alterado ou ausente depois do recibo"},
        {FORA_DO_RECIBO, "Arquivo que não consta do recibo"_w1252},
        {SEM_ENTIDADE, "Lançamentos sem entidade, fora dos saldos da entidade"_w1252},
    };
    // A code with no entry comes back unchanged, so a heading still shows the rule's code rather
    // than nothing.
    const auto it = TITULOS.find(codigo);
    return it == TITULOS.end() ? codigo : it->second;
}

// The tests run in order and the first match gives the remedy. The three menu paths are spliced
// into the remedies that name a place to correct the cause, and deNovo closes those that end in
// generating the files again.
std::string Solucao(const GrupoAchados& grupo)
{
    // Where the accounting suite keeps what the files are made of, in its own menu words.
    const std::string plano = "no módulo \"DIÁRIO RAZÃO MURT\", menu \"PLANO DE CONTAS\""_w1252;
    const std::string vinculos =
        "no módulo \"CONTAS\", menu \"CADASTRO AUXILIAREES\", item \"CADASTRO DE VINCULOS\""_w1252;
    const std::string lancamentos = "nos lançamentos do módulo \"DIÁRIO RAZÃO MURT\""_w1252;
    const std::string deNovo = " e gere os arquivos de novo.";
    // grupo.arquivo holds the file's type as a number. Only the INDICADOR and DUPLICADO tests look
    // at it.
    const auto arquivo = static_cast<TipoArquivo>(grupo.arquivo);
    const std::string& r = grupo.regra;
    const bool aviso = grupo.gravidade == Gravidade::Aviso;

    // One code, two remedies: the warning allows for a period with no postings, while the error
    // asks for a whole new generation into the same folder.
    if (r == ARQUIVO_AUSENTE)
        return aviso ? "Nada a corrigir se o período não teve lançamentos; se teve, confira a entidade e o período "
                       "escolhidos e gere os arquivos de novo."_w1252
                     : "Gere os arquivos de novo na mesma pasta, para a mesma entidade e o mesmo período: um conjunto "
                       "entregue tem os quatro arquivos de uma só geração."_w1252;
    if (r == DATA_EXERCICIO)
        return "Há registros de outro exercício: gere os arquivos de novo com o Murt.ini do exercício certo (chave "
               "Ano), sem misturar na pasta arquivos de anos diferentes."_w1252;
    // INDICADOR and DUPLICADO each have remedies for two file types only. The same code on any
    // other file fails these tests and reaches the generic remedy at the end; for example,
    // DUPLICADO in the Lancamentos file does.
    if (r == INDICADOR && arquivo == TipoArquivo::SaldoMensal)
        return "A conta não tem natureza (D ou C) no plano de contas e o seu saldo é zero: informe a natureza da "
               "conta "_w1252 +
               plano + deNovo;
    if (r == INDICADOR && arquivo == TipoArquivo::Lancamentos)
        return "Lançamento sem débito/crédito: corrija-o "_w1252 + lancamentos + deNovo;
    if (r == CONTA_PLANO)
        return "Cadastre a conta como analítica "_w1252 + plano + ", ou corrija a conta dos lançamentos,"_w1252 +
               deNovo;
    if (r == CONTA_SINTETICA)
        return "Lançamento numa conta sintética (totalizadora): se não era o esperado, passe-o para a conta "
               "analítica certa "_w1252 +
               lancamentos + deNovo;
    if (r == TOTALIZADORA_PLANO)
        return "Confira a conta totalizadora "_w1252 + plano +
               " (a conta do nível acima precisa existir como sintética)"_w1252 + deNovo;
    if (r == CENTRO_CUSTO)
        return "Cadastre o centro de custo "_w1252 + vinculos + ", ou corrija o centro de custo do lançamento,"_w1252 +
               deNovo;
    if (r == DUPLICADO && arquivo == TipoArquivo::PlanoContas)
        return "Conta repetida no plano de contas: deixe uma só "_w1252 + plano + deNovo;
    if (r == DUPLICADO && arquivo == TipoArquivo::CentroCusto)
        return "Vínculo repetido: deixe um só "_w1252 + vinculos + deNovo;
    // Both balance rules share one remedy. A warning gets the text about rounding of up to two
    // cents, and an error gets the text asking for regeneration and then a check of the opening
    // balance.
    if (r == SALDO_FINAL || r == SALDO_INICIAL)
        return aviso ? "Diferença de arredondamento de até dois centavos: pode ser entregue; confira se é a "
                       "esperada."_w1252
                     : "Os saldos mensais da conta não fecham: gere os arquivos de novo (o Gedra recalcula os saldos "
                       "de cada mês); se voltar, confira o saldo de abertura e os lançamentos da conta no módulo "
                       "\"DIÁRIO RAZÃO MURT\"."_w1252;
    // As with the balances, gravity alone picks the text: the warning speaks of rounding of up to
    // one cent per posting.
    if (r == DIARIO_SALDOS)
        return aviso ? "Diferença de arredondamento (até um centavo por lançamento): pode ser entregue; confira se "
                       "é a esperada."_w1252
                     : "Os saldos mensais não batem com os lançamentos: gere os arquivos de novo numa só execução, "
                       "sem outra estação lançando no período, e não misture arquivos de gerações diferentes."_w1252;
    if (r == PARTIDAS_DOBRADAS)
        return "Confira os lançamentos do dia na entidade "_w1252 + lancamentos +
               ": os débitos e os créditos do dia devem se igualar."_w1252;
    if (r == BALANCETE)
        return "Confira os saldos de abertura e os lançamentos do mês "_w1252 + lancamentos +
               ": os saldos das contas analíticas devem somar zero."_w1252;
    // These two remedies name the folder's SHA256SUMS, not a menu, since what they report is a
    // file that disagrees with it.
    if (r == RECIBO)
        return "O arquivo mudou ou sumiu depois de gerado (veja o SHA256SUMS da pasta): gere os arquivos de novo e "
               "entregue-os sem editar."_w1252;
    if (r == FORA_DO_RECIBO)
        return "O arquivo não é da geração registrada no SHA256SUMS da pasta: gere os arquivos de novo nesta pasta, "
               "ou tire dela o que não é desta entrega."_w1252;
    if (r == SEM_ENTIDADE)
        return "Nada a corrigir se esses lançamentos de fato não têm entidade; se têm, informe a entidade "_w1252 +
               lancamentos + deNovo;
    // The layout's own faults (line ends, characters, lengths, dates, amounts, letters,
    // types): the run writes none of them from any data.
    return "O próprio arquivo está errado (alterado depois de gerado, ou gravado por outro programa): gere os "
           "arquivos de novo no Gedra e entregue-os sem editar."_w1252;
}

} // namespace regra
