/*
 * On X11 builds with xcb, points a shown palette's WM_TRANSIENT_FOR at its screen's root window,
 * found by querying the palette's window tree; elsewhere nothing happens.
 */
#include "platform/qt/WindowManagerHints.h"

#include <QGuiApplication>
#include <QWidget>
#include <cstdlib>

#if defined(KALVON_HAVE_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>
#define KALVON_X11_HINTS 1
#endif

namespace WindowManagerHints {

void FloatOverTheProgramsWindows(QWidget& palette)
{
#ifdef KALVON_X11_HINTS
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    // A hidden palette is skipped, since Qt writes its own value on showing it, after this one.
    if (!x11 || !palette.isWindow() || !palette.isVisible()) return;
    xcb_connection_t* connection = x11->connection();
    if (!connection) return;
    const auto window = static_cast<xcb_window_t>(palette.winId());
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr);
    if (!tree) return;
    const xcb_window_t root = tree->root;
    // xcb allocates the reply with malloc; it is freed once the root is copied.
    std::free(tree);
    // Qt writes its own value when it shows the window; this one follows.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(connection);
#else
    (void)palette;
#endif
}

}  // namespace WindowManagerHints
