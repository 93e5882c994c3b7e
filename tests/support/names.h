#pragma once

#include <QString>

// What many tests name: the default list's entry and file, a list of their own, and how long
// the folder's watch may take to settle a change and tell it.
inline const QString defaultEntry = QStringLiteral("<-- Default -->");
inline const QString defaultFile = QStringLiteral("Molvane3.mv3");
inline const QString shop = QStringLiteral("Shop.mv3");
inline constexpr int settledMs = 5000;
