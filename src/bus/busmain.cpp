/*
 * Exports, under plain C names, the entries that reach the session bus and run the search
 * provider.
 */
#include "bus/busmain.h"

#include "bus/searchprovider.h"
#include "bus/sessionbus.h"

extern "C" const char molvane_bus_build_id[] = MOLVANE_BUILD_ID;

extern "C" const platform::WindowBus *molvane_bus_window()
{
    return &bus::sessionBus();
}

extern "C" int molvane_bus_search_provider(int argc, char **argv)
{
    return platform::serveSearchProvider(argc, argv);
}
