#pragma once

#include "main_window/form1.h"
#include "platform/caretblink.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace platform {
class Settings;
}

namespace bench {

struct Doubles;

/** The real main window over a list directory, a settings file of its own and silent doubles. */
class AppWindow
{
public:
    explicit AppWindow(const QString &listDirectory,
                       Form1::FirstLoad firstLoad = Form1::FirstLoad::AtOnce);
    ~AppWindow();
    Form1 &form() { return *m_form; }
    /** Shows the window and waits until it is on the screen, painted, and shows its list. */
    void showAndSettle();
    /** What asking for a text answers from now on, rather than a cancel. */
    void answerInputs(const QString &text);
    /** How many choices were offered to choose from, each cancelled. */
    qsizetype choicesOffered() const;

private:
    QTemporaryDir m_settingsDir;
    platform::CaretBlinkTimeout m_caretBlink; // as the program has
    std::unique_ptr<Doubles> m_doubles;
    std::unique_ptr<platform::Settings> m_settings;
    std::unique_ptr<Form1> m_form;
};

/** The floor: a bare Qt window of the same controls in the same places, and nothing else. */
class BareWindow : public QWidget
{
public:
    BareWindow();
    void showAndSettle();

    QListWidget *list = nullptr;
    QPlainTextEdit *text = nullptr;
    QPlainTextEdit *item = nullptr;
    QLabel *counter = nullptr;

protected:
    // In the order of their places in the constructor.
    QList<QPushButton *> m_buttons;
    QList<QLabel *> m_labels;
};

/**
 * The floor that counts for start-up: the bare window doing the design's own work, the same
 * fonts on the same kinds of controls, the SVG window icon at the same sizes, the four SVG
 * pictures and the pointer cursor, and nothing of Molvane's own.
 */
class DesignWindow : public BareWindow
{
public:
    DesignWindow();
    void showListing(const QStringList &fileNames);
};

/** An X server of the benchmark's own (Xvfb), on a display number it chose, while this lives. */
class XServer
{
public:
    /** Starts it; false, and a message naming what it is for, where it cannot. */
    bool start(const char *forWhat);
    ~XServer();
    /** The display, as DISPLAY names it (":1"). */
    QByteArray display() const { return m_display; }

private:
    QProcess m_server;
    QByteArray m_display;
};

/** Waits until the window is exposed, then lets it paint. */
void showAndSettle(QWidget *window);

/** List text of about `size` bytes: item lines of 40 bytes each, CR LF between them. */
QByteArray listBytes(qsizetype size);
/** Fills dir with count list files named list00000.mv3 on, each holding text. */
void writeListFiles(const QString &dir, int count, const QByteArray &text);
void writeFile(const QString &path, const QByteArray &bytes);

} // namespace bench
