#pragma once

namespace platform {
struct CommandLine;
}

/**
 * The window, the quick-add window, or the raise of the copy already open: what main() does
 * once it knows a window is wanted and a display is there. Built as a module of its own, which
 * main() loads only then.
 */
extern "C" int molvane_window_main(int argc, char **argv, const platform::CommandLine *commandLine);

/** The name main() looks the entry up by. */
#define MOLVANE_WINDOW_ENTRY "molvane_window_main"
