// Draws the real main window, offscreen, over a few sample lists, into the PNG files that the
// AppStream metainfo shows: the screenshots are the program as built, never a picture of an
// older one. Run at build time.

#include "app/settings.h"
#include "main_window/form1.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/shell.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

// Nothing may stop the build to ask: a question means the sample is wrong.
class NoDialogs final : public platform::Dialogs
{
public:
    Answer message(QWidget *, const QString &text, Style, const QString &,
                   std::optional<Answer>) override
    {
        std::fprintf(stderr, "screenshot: the window asked: %s\n", qPrintable(text));
        std::exit(1);
    }
    QString input(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString saveFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    void setButtonTexts(const ButtonTexts &) override {}
    QString existingFolder(QWidget *, const QString &, const QString &) override { return {}; }
    std::optional<int> chooseItem(QWidget *, const QString &, const QString &,
                                  const QStringList &) override
    {
        return std::nullopt;
    }
};

class FixedClock final : public platform::Clock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2026, 12, 22), QTime(9, 41)); }
};

bool write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s idioma width height out.png\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    // Recovery copies and settings of a run of its own, never the builder's.
    qputenv("XDG_STATE_HOME", QFile::encodeName(home.filePath(QStringLiteral("state"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("data"))));
    QApplication app(argc, argv);
    const QString lists = home.filePath(QStringLiteral("lists"));
    const bool portuguese = QByteArray(argv[1]) == "2";
    if (!QDir().mkpath(lists)
        || !write(lists + QStringLiteral("/Molvane3.mv3"),
                  portuguese ? "#  P\xc3\xa3o\r\n#  \r\n#  Leite\r\n#  \r\n#  Caf\xc3\xa9\r\n"
                             : "#  Bread\r\n#  \r\n#  Milk\r\n#  \r\n#  Coffee\r\n")
        || !write(lists + QStringLiteral("/Work.mv3"), "")
        || !write(lists + QStringLiteral("/Home.mv3"), "")) {
        std::fprintf(stderr, "screenshot: cannot write the sample lists\n");
        return 1;
    }
    platform::Settings settings(home.filePath(QStringLiteral("settings.ini")));
    settings.setLanguage(QByteArray(argv[1]).toInt());
    NoDialogs dialogs;
    FixedClock clock;
    platform::SystemPrinter printer;
    platform::DesktopShell shell;
    Form1 window({dialogs, settings, clock, printer, shell, lists});
    window.show();
    // The clock as it shows after its first tick.
    QMetaObject::invokeMethod(&window, "Timer1_Timer");
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    const QSize expected(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    if (shot.size() != expected) {
        std::fprintf(stderr, "screenshot: the window is %dx%d, the metainfo says %dx%d\n",
                     shot.width(), shot.height(), expected.width(), expected.height());
        return 1;
    }
    if (!shot.save(QString::fromLocal8Bit(argv[4]), "PNG")) {
        std::fprintf(stderr, "screenshot: cannot write %s\n", argv[4]);
        return 1;
    }
    window.close();
    return 0;
}
