#pragma once

#include <QString>
#include <functional>
#include <string>

class QWidget;

// Every modal message box of the program goes through here, so that it can
// be replaced where no one can click it away.
class ModalMessage {
public:
    using Handler = std::function<void(QWidget* parent, const QString& text)>;

    // Shows the text and returns when the user has closed the box.
    static void Show(QWidget* parent, const std::string& text);
    // An empty handler brings back the message box.
    static void SetHandler(Handler handler);

private:
    static Handler& CurrentHandler();
};
