#pragma once

#include "lists/currentlist.h"
#include "platform/platform.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;
namespace lists {
class FolderWatcher;
}

/**
 * The lists folder as other programs share it: follows what they change in it (the list
 * shown reloaded, or both versions kept, or written back when deleted; the catalogue read
 * again), lets the user choose another folder, and writes the shown list only when its text
 * differs from the file. What only the window can do it asks of the window.
 */
class SharedFolder : public QObject
{
    Q_OBJECT

public:
    /** What the window does for the folder. */
    class Window
    {
    public:
        /** The text the window shows, as lists store it. */
        virtual QString shownText() const = 0;
        /** A load or a switch is under way: outside news waits until it is over. */
        virtual bool isBusy() const = 0;
        /** The list's text has just been read or written. */
        virtual void listTextStored() = 0;
        /** Shows the list read anew from its file, with no undo history. */
        virtual void showReloaded(const QString &fileName) = 0;
        virtual void loadList(const QString &fileName) = 0;
        /** No list is current any more. */
        virtual void closeShownList() = 0;
        /** Reads the catalogue again, the list shown staying selected. */
        virtual void refreshCatalogue() = 0;
        virtual void forgetHistory() = 0;
        virtual void showSaveFailure(const QString &error) = 0;
        /** What was typed reaches its own folder before another is used; false when not. */
        virtual bool writeBeforeFolderChange() = 0;
        /** Shows the default list of the folder just chosen. */
        virtual void useFolder(const QString &folder) = 0;

    protected:
        Window() = default;
        Window(const Window &) = default;
        Window &operator=(const Window &) = default;
        ~Window() = default;
    };

    SharedFolder(platform::Platform &platform, lists::CurrentList &list, Window &window,
                 QWidget *dialogParent);
    ~SharedFolder() override;

    /** The caption of the menu action that chooses the folder, in the language shown. */
    static QString folderActionText();

    /** The list just loaded is the one to follow. */
    void watchShownList();
    /** The catalogue has just been read from these files. */
    void catalogueRead(const QStringList &fileNames);
    /** Compares the folder at once, for folders that send no events. */
    void check();
    /** The same when the user comes back to the window, but the set of lists just read. */
    void checkOnReturn();
    /** Writes the shown list unless its text is as the file holds it; outside changes first. */
    bool writeIfChanged(QString *error);
    /** Says at start why the folder of this run is not the one chosen, or cannot hold lists. */
    void tellIfFolderCannotHoldLists();
    void chooseListsFolder();

private:
    void tellIfChosenFolderIsUnusable();
    bool writeShownList(QString *error);
    bool keepOutsideVersion(QString *error);
    void followOutsideChange(const QString &fileName, const QByteArray &bytes);
    void followOutsideDeletion(const QString &fileName);
    void followOutsideCatalogue();
    QString shownListName() const;

    platform::Platform &m_platform;
    lists::CurrentList &m_list;
    Window &m_window;
    QWidget *m_dialogParent;
    lists::FolderWatcher *m_watcher = nullptr;
    std::optional<QByteArray> m_unkeptOutside; // another program's version not yet kept
    bool m_toldOutsideKept = false;            // once per list shown
    bool m_toldWrittenBack = false;
};
