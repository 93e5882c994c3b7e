#pragma once

#include <QtGlobal>

namespace platform {
class WindowBus;
}

// What the program needs of the session bus, built as a module of its own that it loads only
// when a window holds the folder or the mode is one of the bus's: an `--add` with no window
// never maps the bus's libraries.

/** The session bus, to reach the window of the copy that holds a folder. */
extern "C" Q_DECL_EXPORT const platform::WindowBus *molvane_bus_window();
using BusWindowEntry = decltype(&molvane_bus_window);

/** The desktop's search, served until idle: the program's exit code. */
extern "C" Q_DECL_EXPORT int molvane_bus_search_provider(int argc, char **argv);
using BusSearchEntry = decltype(&molvane_bus_search_provider);

/** The id of the build the module comes from, as the window module's. */
extern "C" Q_DECL_EXPORT const char molvane_bus_build_id[];

/** The names the program looks them up by. */
#define MOLVANE_BUS_WINDOW "molvane_bus_window"
#define MOLVANE_BUS_SEARCH_PROVIDER "molvane_bus_search_provider"
#define MOLVANE_BUS_BUILD_ID "molvane_bus_build_id"
