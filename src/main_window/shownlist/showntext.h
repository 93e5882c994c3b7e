#pragma once

#include <QString>

/**
 * The list shown as the parts around it reach it: the text the window shows, whether a load or
 * a merge is under way, and the one way the text reaches its file. ShownList is it; the folder,
 * the conflict merger and the catalogue's menu are handed it.
 */
class ShownText
{
public:
    /** The text the window shows, as lists store it. */
    virtual QString text() const = 0;
    /** A load, a switch, a merge or a pass over the done items is under way: what would read or
     * change the list waits. */
    virtual bool busy() const = 0;
    /**
     * Writes the text shown to its file, the version it replaces and the one written kept;
     * false (and why) where it could not be.
     */
    virtual bool write(QString *error) = 0;

protected:
    ShownText() = default;
    ~ShownText() = default;
    ShownText(const ShownText &) = default;
    ShownText &operator=(const ShownText &) = default;
};
