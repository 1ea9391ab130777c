// Work a window's first frame does not need, done once that frame is on the
// screen.
#pragma once

#include <functional>

class QWidget;

namespace aerolune {

// Runs Work in the event-loop turn after Window's first frame has been
// painted (its first expose), or at the next turn when the window is not
// shown or already on the screen. Work runs once; a shown window that is
// not exposed (minimised) runs it after half a second.
void AfterFirstFrame(QWidget& Window, std::function<void()> Work);

} // namespace aerolune
