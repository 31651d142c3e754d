#include "app/ActionGuard.h"

#include <sqlite3.h>

#include <exception>
#include <new>

#include "app/ModalMessage.h"

namespace ActionGuard {

bool Run(QWidget* window, const std::function<void()>& action)
{
    try {
        action();
        return true;
    } catch (const std::bad_alloc&) {
        ModalMessage::Show(window, sqlite3_errstr(SQLITE_NOMEM));
    } catch (const std::exception& e) {
        ModalMessage::Show(window, e.what());
    }
    return false;
}

}  // namespace ActionGuard
