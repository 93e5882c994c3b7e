#pragma once

#include <QAccessible>

#include <functional>

class QWidget;

namespace platform {

/**
 * Screen readers see the windows of a class in this role, named by their title, without the
 * children that `hidden` picks: what only draws, or lies covered. Applies to every window of
 * the class from now on; a second call for a class changes nothing.
 */
void exposeWindow(const char *className, QAccessible::Role role,
                  std::function<bool(const QWidget *child)> hidden);

} // namespace platform
