#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

namespace lists {

/**
 * True for a file that a sync tool (or an editor) keeps beside a list while it writes or
 * locks it: never a list, whatever its extension. A sync tool's conflict copy is a list and
 * is not one of these.
 */
bool isSyncTemporary(const QString &fileName);

/**
 * The longest list file name, in UTF-8 bytes, that can still be written: the atomic write
 * puts a temporary name seven bytes longer beside it, and a name holds at most 255 bytes.
 */
inline constexpr int maxListFileNameBytes = 255 - 7;

/**
 * The name of the list that keeps another program's version of a list when both it and the
 * window changed: "NAME (outside YYYY-MM-DD HH-MM-SS)" in the time of `when`, followed by
 * " 2", " 3" … while `taken` says a name is in use (letter case is the predicate's concern).
 * Characters a new list may not hold are replaced by '-', and NAME is shortened so that its
 * file name fits `maxFileNameBytes`. The default entry stands for the default list's name.
 */
QString outsideVersionName(const QString &listName, const QDateTime &when,
                           const std::function<bool(const QString &name)> &taken,
                           int maxFileNameBytes = maxListFileNameBytes);

/** The same, with a name taken when anything in `folder` has its file name, in any case. */
QString outsideVersionName(const QString &listName, const QDateTime &when, const QString &folder);

/**
 * The name of the list that keeps a recovery copy's text apart from its list, by the same
 * rules: "NAME (recovered YYYY-MM-DD HH-MM-SS)", then " 2", " 3" … while `folder` has the name.
 */
QString recoveredVersionName(const QString &listName, const QDateTime &when, const QString &folder);

/** Whether a list file is one of those kept apart: named by outsideVersionName() or the above. */
bool isKeptVersion(const QString &fileName);

} // namespace lists
