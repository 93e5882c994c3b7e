#pragma once

#include <QObject>
#include <QString>

class QAction;
class QListWidget;
class QWidget;
class ConflictMerger;
class ShownText;
namespace lists {
class CurrentList;
}
namespace platform {
class Dialogs;
}

/**
 * The catalogue's menu entries about the list shown: "Earlier versions…", which puts a
 * version the history kept back in the window, and, for a sync tool's conflict copy that
 * stayed a list of its own, "Merge into NAME". The window does what they ask by their signals.
 */
class CatalogueMenu : public QObject
{
    Q_OBJECT

public:
    CatalogueMenu(QListWidget *catalogue, platform::Dialogs &dialogs, lists::CurrentList &list,
                  ConflictMerger &merger, const ShownText &shown, QWidget *dialogParent);

    /** The entries as the list shown and the language now make them. */
    void refresh();

signals:
    /** The window shows this text as one change that can be undone. */
    void versionChosen(const QString &text);
    /** The copy shown was merged into this list and moved to the trash: show the list. */
    void mergedInto(const QString &listFileName);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseEarlierVersion();
    void mergeShownCopy();

    QListWidget *m_catalogue;
    platform::Dialogs &m_dialogs;
    lists::CurrentList &m_list;
    ConflictMerger &m_merger;
    const ShownText &m_shown;
    QWidget *m_dialogParent;
    QAction *m_versions;
    QAction *m_merge;
};
