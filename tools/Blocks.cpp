#include "window/MainForm.h"

// The block routines the keyboard loop calls. Until blocks can be selected and floated there
// is nothing for them to do.

void TfrmDavoVavu::DrawSelectionNormal() {}             // redraws the selection from the buffer
void TfrmDavoVavu::HighlightRect(int, int, int, int) {} // shows a rectangle highlighted
void TfrmDavoVavu::DrawTargetNormal() {}   // redraws the target rectangle from the buffer
void TfrmDavoVavu::SetBlockMoving(bool) {} // starts or ends a floating block
void TfrmDavoVavu::MoveBlockLeft() {}      // moves the floating block one column left
void TfrmDavoVavu::MoveBlockRight() {}     // moves the floating block one column right
void TfrmDavoVavu::MoveBlockUp() {}        // moves the floating block one row up
void TfrmDavoVavu::MoveBlockDown() {}      // moves the floating block one row down
void TfrmDavoVavu::PlaceBlock() {}         // puts the floating block into the picture
