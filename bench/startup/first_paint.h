#pragma once

class QWidget;

// Shows `window`, runs the event loop, and ends the process as soon as the window's first
// paint has reached the screen, so that the process's run time is its start-up.
int execUntilFirstPaint(QWidget& window);
