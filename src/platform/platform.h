#pragma once

#include "lists/folderwatcher.h"

#include <QString>

namespace platform {

class Clock;
class Dialogs;
class Printer;
class Settings;
class Shell;

/** What the windows need of the desktop; main() gives the real ones, tests their doubles. */
struct Platform
{
    Dialogs &dialogs;
    Settings &settings;
    Clock &clock;
    Printer &printer;
    Shell &shell;
    QString listDirectory;
    /** Windows of the program open on other folders as this one starts: it opens below them. */
    int windowsBefore = 0;
    /** How long the folder's watch lets a change settle; tests shorten it. */
    lists::WatchTiming watchTiming = {};
};

} // namespace platform
