#pragma once

#include <QString>

class QWidget;

namespace platform {

/**
 * Opens a web or mail address in the user's default program. The answer follows the old
 * shell convention: above 32 the address was opened; 32 or less it was not, and the number
 * says why (2: no program for it, 31: no association).
 */
class Shell
{
public:
    virtual ~Shell() = default;
    virtual int open(QWidget *owner, const QString &target) = 0;
};

class DesktopShell final : public Shell
{
public:
    int open(QWidget *owner, const QString &target) override;
};

} // namespace platform
