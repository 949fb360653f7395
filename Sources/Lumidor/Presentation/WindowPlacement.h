#pragma once

#include <QRect>
#include <QSize>

class QWindow;

namespace lumidor
{

// Where the main window opens: where it was when it last closed, kept in the preferences.

// The geometry to restore from a stored one: `stored` (an empty rectangle when nothing is stored)
// with its size raised to the window's `minimum`; the position kept only when at least a corner
// of 64 × 64 lies on one of the `screens` (their available areas), else the window keeps
// `current`'s position. Empty when nothing is stored.
[[nodiscard]] QRect restoredGeometry(
    const QRect &stored, const QSize &minimum, const QRect &current, const QList<QRect> &screens);

// Puts `window` where the preferences say it last was, and from now on writes its position and
// size (and whether it is maximized) to them each time it is hidden or closed, and when the
// application quits.
void rememberPlacement(QWindow &window);

} // namespace lumidor
