#include "generation/NomeThread.h"

#include <pthread.h>

#include <string>

void NomearThread(const char* nome)
{
    // Linux refuses a name longer than 15 characters instead of cutting it.
    const std::string curto = std::string(nome).substr(0, 15);
    pthread_setname_np(pthread_self(), curto.c_str());
}
