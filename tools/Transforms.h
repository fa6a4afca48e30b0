#pragma once
// The kernels under Image > Transform. Each comes as a portable loop and, where the processor
// has the instructions, as a vector build that the commands use; both are reachable here so
// that the tests can run them on the same lines.

#include "console/MConsole.h"

namespace transforms {

enum class TKernel { Portable, Vector };

// Whether the vector builds exist on this processor. A kernel asked for a vector build it does
// not have runs the portable loop.
bool HaveVectorInversions();
bool HaveVectorMirror();

// The kernel the commands run.
TKernel InversionKernel();
TKernel MirrorKernel();

// cells[0..columns-1]: every cell with a character gets foreground 15 - f (InvertForeground)
// or, when its background b is 0..7, background 7 - b (InvertBackground).
void InvertForeground(TScreenCell* cells, int columns, TKernel kernel);
void InvertBackground(TScreenCell* cells, int columns, TKernel kernel);

// Cells 1..columns of each of count lines, mirrored left to right.
void MirrorLines(TScreenLine* lines, int count, int columns, TKernel kernel);

} // namespace transforms
