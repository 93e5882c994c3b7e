#pragma once

#include "bus/busmain.h"
#include "window/windowmain.h"

#include <QString>

namespace app {

/**
 * Opens path for loading where no one but root and the user could have put it there or
 * changed it since: the file and every folder above it owned by root or the user and writable
 * by no one else, save a root-owned sticky folder (as the system's temporary folder), in which
 * no one else can replace what is ours. Links are not followed. Checked on each descriptor
 * opened down the path, never on the name. The descriptor, or -1 with the reason in problem.
 */
int openTrusted(const QString &path, QString *problem);

/**
 * The window module's entry: the module installed beside the program (or, in a build tree
 * made for the tests, the one the environment names), opened as openTrusted() does, loaded
 * from that descriptor and checked to come from this build. Null with the reason in problem.
 */
WindowEntry loadWindowModule(QString *problem);

/**
 * The bus module's entries, found and checked as the window module's is (in a build tree made
 * for the tests, beside the window module the environment names). Null with the reason in
 * problem.
 */
BusWindowEntry loadBusWindow(QString *problem);
BusSearchEntry loadBusSearchProvider(QString *problem);

} // namespace app
