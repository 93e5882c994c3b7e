#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace lists {

/** A list file by name, with the bytes it holds. */
using NamedBytes = std::pair<QString, QByteArray>;

/**
 * Whether `changed` is the list `known` with changes: it keeps more of its lines than it
 * drops, each line counted as often as it stands there.
 */
bool followsFrom(const QByteArray &known, const QByteArray &changed);

/**
 * Where the list shown went, once its file is gone: of the lists that came since it was
 * read, the only one holding the bytes it last held, or else the only one that follows from
 * them (another window wrote its changes before it renamed the list). Two such lists are a
 * copy, not a rename; an empty list says nothing of where it went.
 */
std::optional<QString> renamedTo(const QByteArray &known, const QList<NamedBytes> &cameSince);

} // namespace lists
