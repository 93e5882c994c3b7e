#include "lists/outsidechanges.h"

#include "lists/listfile.h"

#include <QHash>

namespace lists {

bool followsFrom(const QByteArray &known, const QByteArray &changed)
{
    const QStringList before = parseListFile(known).lines;
    QHash<QString, int> left;
    for (const QString &line : parseListFile(changed).lines)
        ++left[line];
    qsizetype kept = 0;
    for (const QString &line : before) {
        if (int &count = left[line]; count > 0) {
            --count;
            ++kept;
        }
    }
    return kept > 0 && 2 * kept > before.size();
}

std::optional<QString> renamedTo(const QByteArray &known, const QList<NamedBytes> &cameSince)
{
    if (known.isEmpty())
        return std::nullopt;
    const auto only = [&](const auto &matches) -> std::optional<QString> {
        std::optional<QString> found;
        for (const auto &[name, bytes] : cameSince) {
            if (!matches(bytes))
                continue;
            if (found)
                return QString(); // two: a copy
            found = name;
        }
        return found;
    };
    std::optional<QString> found = only([&](const QByteArray &bytes) { return bytes == known; });
    if (!found)
        found = only([&](const QByteArray &bytes) { return followsFrom(known, bytes); });
    if (found && found->isEmpty())
        return std::nullopt;
    return found;
}

} // namespace lists
