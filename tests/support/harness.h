#pragma once

#include "app/settings.h"
#include "lists/undohistory.h"
#include "main_window/form1.h"
#include "support/doubles.h"
#include "support/installation.h"
#include "support/named.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <memory>

class QPlainTextEdit;

/**
 * A list directory and a settings file of the test's own, the platform doubles, and the
 * real main window built over them.
 */
class Harness
{
public:
    /** The window's folder watch waits as `timing` says; by default, the program's own times. */
    explicit Harness(const lists::WatchTiming &timing = {});
    ~Harness();

    /** Builds the window (its Load runs) over the directory and settings as they are now. */
    Form1 &open(Form1::FirstLoad firstLoad = Form1::FirstLoad::AtOnce);
    /** Builds it and shows it, for what needs a shown window (focus, place). */
    Form1 &show(Form1::FirstLoad firstLoad = Form1::FirstLoad::AtOnce);
    /** The list file written with these bytes, the window shown and that list clicked. */
    Form1 &showOn(const QString &fileName, const QByteArray &bytes);
    /** Drops the window without running its close handler, as a crash would. */
    void discard();

    QString path(const QString &fileName) const;
    void writeFile(const QString &fileName, const QByteArray &bytes) const;
    QByteArray readFile(const QString &fileName) const;
    bool exists(const QString &fileName) const;
    /** Stores a settings value as a previous run would have. */
    void storeSetting(const QString &key, const QString &value) const;
    QString storedSetting(const QString &key) const;

    /** The catalogue's entries, in order. */
    QStringList entries() const;
    /** The selected catalogue entry, or an empty text. */
    QString selectedEntry() const;
    enum class Wait { UntilShown, No };
    /** Clicks a catalogue entry as the user would; by default, until its list is all shown. */
    void clickEntry(const QString &entry, Wait wait = Wait::UntilShown);
    /**
     * For a child that builds a window of its own, offscreen: a home of its own, but this
     * harness's recovery copies and trash, so that the test sees what the child left.
     */
    QProcessEnvironment childEnvironment() const;

    QTemporaryDir dir;
    /** The lists folder the window is given; dir's path while empty. */
    QString listDirectory;
    QTemporaryDir settingsDir;
    /** XDG_STATE_HOME while the harness lives: the window's recovery copies go there. */
    QTemporaryDir stateDir;
    /** XDG_DATA_HOME likewise: a deleted list goes to the trash in there. */
    QTemporaryDir dataDir;
    TestHome childHome;
    QString settingsFile;
    lists::WatchTiming watchTiming;
    ScriptedDialogs dialogs;
    FakeClock clock;
    PdfPrinter printer;
    RecordingShell shell;
    std::unique_ptr<platform::Settings> settings;
    std::unique_ptr<Form1> window;
};

/** Types an item into the item box and clicks Add, as the user does. */
void typeItem(Form1 &form, const QString &item);
/** The list box (`Text3`). */
QPlainTextEdit *listBox(const Form1 &form);
/** Selects in the list box from one place of the list (line, column) to another. */
void select(const Form1 &form, lists::ListPlace anchor, lists::ListPlace position);
/** What the notice line says, or nothing while it is hidden. */
QString noticeText(const Form1 &form);
