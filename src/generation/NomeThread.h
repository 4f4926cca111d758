#pragma once

// Names the calling thread as the system's tools show it (a debugger, `top -H`, a
// sanitizer's report). At most 15 characters are kept; where the platform has no such
// name, nothing happens.
void NomearThread(const char* nome);
