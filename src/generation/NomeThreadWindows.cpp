// Windows keeps no name for a thread that its own tools read on every version the
// offices run (SetThreadDescription came with Windows 10 1607): nothing to do.
#include "generation/NomeThread.h"

void NomearThread(const char*)
{
}
