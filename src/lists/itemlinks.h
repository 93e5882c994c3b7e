#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace lists {

/** A web or mail address in a line of a list: where it stands, and what opens it. */
struct ItemLink
{
    qsizetype start = 0;
    qsizetype length = 0;
    QString target; // "https://…" as written; "www.…" as http://; an address as mailto:

    friend bool operator==(const ItemLink &, const ItemLink &) = default;
};

/**
 * The addresses in a text: `http://` and `https://` addresses, `www.` names, `mailto:`
 * addresses and bare mail addresses (`name@host.domain`). An address ends at a blank or at
 * the end of the text; a closing mark or bracket after it (".", ",", ")"…) is not part of it.
 */
std::vector<ItemLink> linksIn(QStringView text);
/** The address a column of a text falls on (its first character up to its last), if any. */
std::optional<ItemLink> linkAt(QStringView text, qsizetype column);

} // namespace lists
