#pragma once

#include <memory>

class QPrinter;
class QString;

namespace platform {

/** The system's default printer. */
class Printer
{
public:
    virtual ~Printer() = default;
    /** A printer set up for the default printer, or nothing when there is none. */
    virtual std::unique_ptr<QPrinter> defaultPrinter() = 0;
};

class SystemPrinter final : public Printer
{
public:
    std::unique_ptr<QPrinter> defaultPrinter() override;
};

/** A printer that writes its pages into the PDF file fileName. */
std::unique_ptr<QPrinter> pdfPrinter(const QString &fileName);

} // namespace platform
