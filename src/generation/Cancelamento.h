#pragma once

// Thrown where a run stops because the operator asked it to.
struct CancelamentoGeracao { };
