#pragma once

class QWidget;

namespace kalvestro {

// Ends the application once the window has painted for the first time and the event loop has
// nothing left to do: the end of start-up, as a start-up measurement sees it.
void QuitWhenIdleAfterFirstPaint(QWidget* window);

}  // namespace kalvestro
