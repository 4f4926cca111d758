/*
 * Builds an account's field from its code and entity, and keeps the used accounts once each by
 * that field, in first-seen order.
 */
#include "generation/ContasUsadas.h"

#include <cstdio>

std::string ContaComEmpresa(const std::string& balco, long long empresa)
{
    char buf[32];
    // A negative entity keeps its sign ahead of the padded digits: -5 gives "-05".
    if (empresa < 0)
        std::snprintf(buf, sizeof buf, "-%02lld", -empresa);
    else
        std::snprintf(buf, sizeof buf, "%02lld", empresa);
    return balco + buf;
}

bool ContasUsadas::registrar(const std::string& conta, const std::string& balco)
{
    if (!vistas_.insert(conta).second)
        return false;
    contas_.push_back({conta, balco});
    return true;
}
