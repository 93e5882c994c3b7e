#pragma once

#include <QString>

/** A web or mail address as a reader would write it: no scheme, no closing slash. */
QString shownAddress(QString address);
