#pragma once

class QSize;
class QWidget;

// A small window of its own (the about and the update window), settled once
// its controls are built: the keys that close it, the keyboard given back
// as it closes, as a dialog gives it (KeyboardReturn), and its place,
// centred over the window it was opened from when there is one.
namespace SmallWindow {

void Settle(QWidget& window, const QWidget* openedFrom, QSize size);

}  // namespace SmallWindow
