// Keeping a top-level window on its screen: no larger than the screen's
// available area (where a larger minimum size allows) and wholly inside it.
#pragma once

#include <QRect>

class QWidget;

namespace aerolune {

// The frame of a window of Size at Place (its top left), moved and shrunk to
// lie inside Available; a window larger than Available keeps its top left
// corner visible.
QRect FitIntoArea(const QRect& Frame, const QSize& MinimumSize, const QRect& Available);

// Fits the window into the available area of its screen (the primary screen
// before it is shown).
void FitIntoScreen(QWidget& Window);

} // namespace aerolune
