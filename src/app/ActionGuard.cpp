/*
 * Runs an action and turns any std::exception it throws into failure text, either returned to the
 * caller or shown over the given window. Other thrown types are not caught.
 */
#include "app/ActionGuard.h"

#include <sqlite3.h>

#include <exception>
#include <new>

#include "app/ModalMessage.h"

namespace ActionGuard {

bool Run(QWidget* window, const std::function<void()>& action)
{
    std::string failure;
    if (Run(action, failure)) return true;
    ModalMessage::Show(window, failure);
    return false;
}

bool Run(const std::function<void()>& action, std::string& failure)
{
    try {
        action();
        return true;
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, of which it is a kind, so memory failures carry SQLite's
        // out-of-memory text.
        failure = sqlite3_errstr(SQLITE_NOMEM);
    } catch (const std::exception& e) {
        failure = e.what();
    }
    return false;
}

}  // namespace ActionGuard
