#include "about/links.h"

QString shownAddress(QString address)
{
    for (const char *scheme : {"https://", "http://", "mailto:"}) {
        if (address.startsWith(QLatin1String(scheme)))
            address.remove(0, int(qstrlen(scheme)));
    }
    if (address.endsWith(u'/'))
        address.chop(1);
    return address;
}
