#pragma once

#include <QObject>

class QPlainTextEdit;
class QWidget;

/**
 * The working window's own keys: Ctrl+Q, Ctrl+N, Ctrl+P, F1 and Escape anywhere in it, Enter
 * in the item box (which never types a line break there) and Delete in the list box. Each
 * is told by a signal; what it does is the window's.
 */
class WindowKeys : public QObject
{
    Q_OBJECT

public:
    WindowKeys(QWidget *window, QPlainTextEdit *itemBox, QPlainTextEdit *listBox);

signals:
    void quitAsked();
    void newListAsked();
    void printAsked();
    void helpAsked();
    void escapeAsked();
    void enterInItemBox();
    void deleteInListBox();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPlainTextEdit *m_itemBox;
    QPlainTextEdit *m_listBox;
};
