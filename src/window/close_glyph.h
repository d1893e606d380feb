#pragma once

#include <QIcon>

// The close button's glyph, a brush-stroke cross drawn as a vector at whatever size and scale
// the screen asks for, so it stays sharp above 100% and costs no image decoding at start-up.
QIcon closeGlyph();
