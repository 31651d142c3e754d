#pragma once

class QSize;
class QWidget;

// A small window of its own (the about and the update window), settled once
// its controls are built: the keys that close it, and its place, centred
// over the window it was opened from when there is one.
namespace SmallWindow {

void Settle(QWidget& window, const QWidget* openedFrom, QSize size);

}  // namespace SmallWindow
