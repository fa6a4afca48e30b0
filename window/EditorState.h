#pragma once
// The editor state the tools share: the mouse buttons held, the document's line count, the
// pen's switches and the selection and floating-block rectangles. The main window inherits
// it, so the window's methods name the fields directly; a tool written as a free function
// takes a TEditorState& together with the console.

struct TEditorState {
    bool FLeftDown = false;  // left mouse button held on the console
    bool FRightDown = false; // right mouse button held in pen mode (erasing)
    int FMaxLines = 0;       // the document's line count, always the console's Rows
    bool FColorGrab = false; // colour grab armed
    bool FSolidPen = false;  // solid pen; false: checkered pen
    bool FAntiAlias = false; // anti-aliased painting
    bool FPenMode = false;   // pen mode; false: block mode
    // The selection rectangle, in screen cells.
    int FSelX1 = 0, FSelY1 = 0, FSelX2 = 0, FSelY2 = 0;
    // The floating block's target rectangle, in screen cells.
    int FDestX1 = 0, FDestY1 = 0, FDestX2 = 0, FDestY2 = 0;
    bool FCopyBlock = false;   // the floating block is a copy; false: a move
    bool FSelected = false;    // a highlighted selection is shown
    bool FBlockMoving = false; // a block is floating
};
