#pragma once

#include <QString>

/** A web or mail address as a reader would write it: no scheme, no closing slash. */
QString shownAddress(QString address);

class QWidget;
namespace platform {
class Dialogs;
struct ShellAnswer;
} // namespace platform

/**
 * Where the shell could not open a link: says why in the language shown (no program on this
 * desktop opens that kind of link, or the one that does refused it) and offers to copy the
 * address, so the user can take it to a program of their own. Nothing is said for a link
 * opened.
 */
void tellUnopenedLink(platform::Dialogs &dialogs, QWidget *parent, const QString &target,
                      const platform::ShellAnswer &answer);
