#pragma once

#include <QtGlobal>

namespace platform {
struct CommandLine;
}

/**
 * The window, the quick-add window, or the raise of the copy already open: what main() does
 * once it knows a window is wanted and a display is there. Built as a module of its own, which
 * main() loads only then.
 */
extern "C" Q_DECL_EXPORT int molvane_window_main(int argc, char **argv,
                                                 const platform::CommandLine *commandLine);
using WindowEntry = decltype(&molvane_window_main);

/**
 * The id of the build the module comes from: the program calls the entry only where it is
 * its own, as the two halves share the CommandLine they pass.
 */
extern "C" Q_DECL_EXPORT const char molvane_window_build_id[];

/** The names main() looks them up by. */
#define MOLVANE_WINDOW_ENTRY "molvane_window_main"
#define MOLVANE_WINDOW_BUILD_ID "molvane_window_build_id"
