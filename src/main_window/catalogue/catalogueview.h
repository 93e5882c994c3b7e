#pragma once

#include "lists/catalogue.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QKeyEvent;
class QListWidget;
class QWidget;

/**
 * The catalogue (`List1`) in step with the lists folder (`File1`). Reading the folder again
 * keeps the user's scroll; the entry of the list shown is the one highlighted, and is kept in
 * view. What the window itself sets raises no pick, so a load never turns into another.
 * After a click or an arrow key the focus stays here, so that Delete, F2, the arrows and the
 * Menu key act on the entry; keys that edit text go on to the item box, and the focus with them.
 */
class CatalogueView : public QObject
{
    Q_OBJECT

public:
    explicit CatalogueView(QListWidget *list, QObject *parent = nullptr);

    void setFolder(const QString &folder) { m_files.setPath(folder); }
    /** The box that typing in the catalogue goes to. */
    void passTypingTo(QWidget *itemBox) { m_itemBox = itemBox; }
    /** Reads the folder and shows its lists, the scroll as it was; the files it read. */
    const QStringList &reread();
    /** Shows the entries of the files last read, without reading the folder. */
    void showRead();
    /** The entries as shown, in order. */
    QStringList entries() const;
    /** The file in the folder an entry stands for, as the folder spells it. */
    QString fileOfEntry(const QString &entry) const { return m_files.fileOfEntry(entry); }
    /**
     * Highlights the list file's own entry, and nothing when it has none (an empty name, or a
     * file gone from the folder), and brings it into view.
     */
    void highlight(const QString &fileName);
    /** The file whose entry is highlighted, or an empty name. */
    QString highlightedFile() const;

signals:
    /** The user picked an entry (click or arrow key); its file as the folder spells it. */
    void picked(const QString &fileName);
    /** The Delete key in the catalogue. */
    void deleteAsked();
    /** F2 in the catalogue, or Rename… on its menu. */
    void renameAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void userPicked();
    /** Sends a key that edits text to the item box; true when it was one. */
    bool passTyping(QKeyEvent *event);

    QListWidget *m_list;
    QAction *m_rename;
    QWidget *m_itemBox = nullptr;
    lists::FileList m_files; // `File1`
    QString m_highlighted;
    bool m_setting = false; // the view changes itself: no pick
};
