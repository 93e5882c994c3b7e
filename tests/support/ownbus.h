#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <string>
#include <unistd.h>
#include <vector>

/** Set while a test runs on the session bus that dbus-run-session started for it alone. */
inline constexpr char ownBusVariable[] = "MOLVANE_TEST_OWN_BUS";

/** True when this test runs on a session bus of its own, started for it. */
inline bool haveOwnBus()
{
    return qgetenv(ownBusVariable) == "1"
           && !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

/**
 * Runs the test again under dbus-run-session, so the bus it uses ends with it; returns only
 * where that cannot be done (then the bus tests skip, saying why).
 */
inline void runOnOwnBus(int argc, char *argv[])
{
    if (qEnvironmentVariableIsSet(ownBusVariable))
        return;
    qputenv(ownBusVariable, "1");
    std::vector<std::string> words{"dbus-run-session", "--"};
    words.insert(words.end(), argv, argv + argc);
    std::vector<char *> args;
    for (std::string &word : words)
        args.push_back(word.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    qputenv(ownBusVariable, "0");
}
