#pragma once

#include <QFont>

// The form's font: MS Sans Serif where the system has it; otherwise Carlito, narrow enough for
// every caption to fit its box (without either, Qt falls back to its default sans-serif).
// Choosing here rather than through a font substitution spares Qt working out fallbacks for a
// family it lacks.
QFont formFont();
