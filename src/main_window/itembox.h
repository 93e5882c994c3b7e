#pragma once

#include <QPlainTextEdit>

/**
 * The new item box. What is pasted or dropped is cut to the room the item has left before
 * it goes in, so a long text is never laid out only to be cut afterwards.
 */
class ItemBox : public QPlainTextEdit
{
public:
    ItemBox(int maxLength, QWidget *parent = nullptr);

protected:
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_maxLength;
};
